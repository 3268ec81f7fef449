/*
 * Reads a whole file or standard input into memory. Both ways end in one read loop, which replaces
 * the caller's bytes only once the end is reached.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "varnel/host_document.h"

namespace varnel {
namespace host {

namespace {

// Reads errno, so call it right after the failed system call, before another can change it.
Error Unreadable(const std::string& name) {
  return Error{ErrorKind::kUnreadableInput, "cannot read " + name + ": " + std::strerror(errno)};
}

// Reads `fd` to its end; `name` is what errors call it.
bool ReadToEnd(int fd, const std::string& name, std::vector<unsigned char>& bytes, Error& error) {
  std::vector<unsigned char> content;
  unsigned char block[65536];
  for (;;) {
    ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0) {
      // A signal interrupted the read before any data came; the same read is tried again.
      if (errno == EINTR) continue;
      error = Unreadable(name);
      return false;
    }
    if (got == 0) break;
    content.insert(content.end(), block, block + got);
  }
  bytes.swap(content);
  return true;
}

}  // namespace

bool ReadInput(const std::string& path, std::vector<unsigned char>& bytes, Error& error) {
  // Standard input skips the regular file check, so pipes work. A file really named "-" can be
  // given as "./-".
  if (path == "-") return ReadToEnd(STDIN_FILENO, "standard input", bytes, error);
  return ReadFile(path, bytes, error);
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes, Error& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Unreadable(path);
    return false;
  }
  struct stat info;
  // Only regular files: a device or FIFO named by mistake would never end.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = Error{ErrorKind::kUnreadableInput, "cannot read " + path + ": not a regular file"};
    ::close(fd);
    return false;
  }
  bool ok = ReadToEnd(fd, path, bytes, error);
  ::close(fd);
  return ok;
}

}  // namespace host
}  // namespace varnel
