#ifndef VARNEL_TOOLS_FILE_IO_H_
#define VARNEL_TOOLS_FILE_IO_H_

#include <string>
#include <vector>

class CCA_Dib;

namespace cli {

// "-" names standard output where a file is written (and standard input
// where one is read: varnel::host::ReadInput).
constexpr const char kStandardStream[] = "-";

// Writes the bytes so that `path` is either the old file or the whole new
// one, and a write killed half-way leaves nothing behind: into an unnamed
// file (O_TMPFILE) linked into place when whole, else into a temporary
// ".NAME.tmp-PID-XXXXXX" beside it renamed into place. Temporaries of NAME
// whose writer no longer runs are removed first.
bool WriteFileAtomically(const std::string& path, const unsigned char* data, std::size_t size,
                         std::string& error);

// The bytes to standard output for "-", else written as above.
bool WriteOutput(const std::string& path, const unsigned char* data, std::size_t size,
                 std::string& error);

// False with `error` set unless `path` ends in .png (any case) or is "-": the
// only picture format written. A usage error, checked before any work.
bool CheckPngOutput(const std::string& path, std::string& error);

// The bitmap as PNG, written as above, or to standard output for "-";
// encoded on up to `threads` threads.
bool WritePng(const CCA_Dib* bitmap, const std::string& path, std::string& error,
              int threads = 1);

}  // namespace cli

#endif  // VARNEL_TOOLS_FILE_IO_H_
