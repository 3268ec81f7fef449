/*
 * Wraps libzip's archive, open entry and source handles in unique_ptr types that release them with
 * the matching libzip call.
 */
#ifndef VARNEL_PLATFORM_OFD_OFD_ZIP_H_
#define VARNEL_PLATFORM_OFD_OFD_ZIP_H_

// The one place libzip is included; its handles with their deleters.

#include <zip.h>

#include <memory>

// zip_discard closes the archive without writing any changes back.
struct OFD_ZipDiscard {
  void operator()(zip_t* archive) const {
    if (archive) zip_discard(archive);
  }
};
struct OFD_ZipFileClose {
  void operator()(zip_file_t* file) const {
    if (file) zip_fclose(file);
  }
};
// Only for a source no archive has taken over; release the pointer once one has.
struct OFD_ZipSourceFree {
  void operator()(zip_source_t* source) const {
    if (source) zip_source_free(source);
  }
};

using OFD_ZipPtr = std::unique_ptr<zip_t, OFD_ZipDiscard>;
using OFD_ZipFilePtr = std::unique_ptr<zip_file_t, OFD_ZipFileClose>;
using OFD_ZipSourcePtr = std::unique_ptr<zip_source_t, OFD_ZipSourceFree>;

#endif  // VARNEL_PLATFORM_OFD_OFD_ZIP_H_
