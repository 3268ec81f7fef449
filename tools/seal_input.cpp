/*
 * Reads seal data from disk within the size limits set here, and finds the reason to report when
 * such data could not be decoded.
 */
#include "seal_input.h"

#include <climits>
#include <memory>

#include "file_io.h"
#include "ofd_file.h"
#include "platform/cca_dib.h"
#include "platform/cofd_package.h"
#include "platform/ica_streamreader.h"
#include "varnel/owners.h"

namespace cli {

bool ReadSealData(const std::string& path, std::vector<unsigned char>& bytes,
                  std::string& error) {
  if (!ReadWholeFile(path, bytes, error)) return false;
  if (bytes.empty()) {
    error = path + " is empty";
    return false;
  }
  // Keeps the length within what an unsigned int can hold.
  if (bytes.size() > UINT_MAX) {
    error = path + " is too large for seal data";
    return false;
  }
  return true;
}

// Tests run from a raster picture to a package, and the first match words the message.
std::string DescribeUndecodable(const std::string& path, std::vector<unsigned char>& bytes) {
  varnel::ReaderPtr reader(
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0));
  if (!reader) return "out of memory reading " + path;
  // A nonzero format means the bytes were recognised as a picture, so decoding is what failed.
  if (CA_GetImageFormat(reader.get()) != 0) return "cannot decode the picture in " + path;
  // The package check has to start at the first byte, wherever the format test left the reader.
  reader->SetPosition(0);
  if (COFD_Package::CheckFileType(reader.get()) == 1) {
    // The package's own reason, when it has one.
    OfdFile file;
    std::string error;
    if (!file.Open(path, error)) return error;
    std::unique_ptr<COFD_Document> document;
    std::unique_ptr<COFD_Page> page;
    // Once the file opens and its first page loads, only rendering is left to blame.
    if (!LoadPageOfFirstDocument(file, 1, true, document, page, error)) return path + ": " + error;
    return "cannot render the OFD seal package " + path;
  }
  return path + " is neither a raster picture nor an OFD seal package";
}

}  // namespace cli
