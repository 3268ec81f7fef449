/*
 * Reads whole files into memory and writes output so that the target path shows either its old
 * content or the complete new one. Writing goes through a temporary file beside the target, which
 * is renamed over it once the data is flushed. WritePng encodes in memory first, so a failed
 * encoding touches no file. Failures come back as false with a message in the error string.
 */
#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"

namespace cli {

namespace {

std::string SystemError() { return std::strerror(errno); }

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    // write may take only part of the data, so the loop moves on by what was accepted and retries
    // when a signal interrupts it.
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                   std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + SystemError();
    return false;
  }
  struct stat info;
  // The check uses the open descriptor, not the path, so it applies to the very file that is read
  // next.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "cannot read " + path + ": not a regular file";
    ::close(fd);
    return false;
  }
  std::vector<unsigned char> content;
  unsigned char block[65536];
  for (;;) {
    ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = "cannot read " + path + ": " + SystemError();
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    content.insert(content.end(), block, block + got);
  }
  ::close(fd);
  // The caller's vector changes only here, after a complete read; on failure it keeps its old
  // content.
  bytes.swap(content);
  return true;
}

bool WriteFileAtomically(const std::string& path, const unsigned char* data, std::size_t size,
                         std::string& error) {
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) {
    error = "cannot write " + path + ": not a file name";
    return false;
  }
  // The temporary file shares the target's folder because rename cannot cross file systems:
  // "out/a.png" gives "out/.a.png.tmp-XXXXXX".
  std::string temp = (slash == std::string::npos ? std::string() : folder) + "." + name +
                     ".tmp-XXXXXX";
  // mkstemp writes the chosen name back over the X characters, so it needs a writable, terminated
  // buffer; rename and unlink use that name later.
  std::vector<char> pattern(temp.begin(), temp.end());
  pattern.push_back('\0');
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    error = "cannot write " + path + ": " + SystemError();
    return false;
  }
  // mkstemp makes the file private; an output picture is an ordinary file.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  // The reason is saved at once because close and unlink may overwrite errno.
  std::string reason = ok ? "" : SystemError();
  // close stands first in the condition so that it runs even after a failed write, while the
  // earlier reason is kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = SystemError();
  }
  if (ok && ::rename(pattern.data(), path.c_str()) != 0) {
    ok = false;
    reason = SystemError();
  }
  if (!ok) {
    ::unlink(pattern.data());
    error = "cannot write " + path + ": " + reason;
  }
  return ok;
}

bool WritePng(const CCA_Dib* bitmap, const std::string& path, std::string& error) {
  CCA_BinaryBuf png;
  if (!bitmap || !CA_EncodePng(bitmap, png)) {
    error = "cannot encode the picture as PNG";
    return false;
  }
  return WriteFileAtomically(path, png.GetBuffer(), png.GetSize(), error);
}

}  // namespace cli
