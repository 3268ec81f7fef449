#include "file_io.h"

#include <dirent.h>
#include <signal.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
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

bool CheckPngOutput(const std::string& path, std::string& error) {
  if (path == kStandardStream) return true;
  std::size_t dot = path.rfind('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (extension == ".png" && path.find('/', dot) == std::string::npos) return true;
  error = "cannot write " + path + ": pictures are written as PNG only (OUT.png, or - for " +
          "standard output)";
  return false;
}

namespace {

// Temporaries are named ".NAME.tmp-PID-XXXXXX" beside the file: the PID
// tells a later run whether the writer is gone.
std::string TempPrefix(const std::string& name) { return "." + name + ".tmp-"; }

// Removes temporaries of `name` left in `folder` by writers that no longer
// run (killed half-way). Those of live processes are theirs to finish.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = TempPrefix(name);
  while (dirent* entry = ::readdir(dir)) {
    std::string file = entry->d_name;
    if (file.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(file.c_str() + prefix.size(), &end, 10);
    if (pid <= 0 || !end || *end != '-' || std::strlen(end + 1) != 6) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(dir), file.c_str(), 0);
  }
  ::closedir(dir);
}

// Six letters and digits that differ between calls.
std::string UniqueSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned long long seed =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += kChars[seed % 36];
    seed /= 36;
  }
  return suffix;
}

bool WriteAndSync(int fd, const unsigned char* data, std::size_t size, std::string& reason) {
  bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  if (!ok) reason = SystemError();
  return ok;
}

// The bytes in an unnamed file of `folder`, given its name only when whole:
// a write killed half-way leaves nothing. 0 when written; -1 when the file
// system has no unnamed files (the caller falls back); else an error.
int WriteUnnamed(const std::string& folder, const std::string& path, const std::string& name,
                 const unsigned char* data, std::size_t size, std::string& reason) {
#ifdef O_TMPFILE
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT) return -1;
    reason = SystemError();
    return 1;
  }
  if (!WriteAndSync(fd, data, size, reason)) {
    ::close(fd);
    return 1;
  }
  // linkat through /proc needs no privilege, unlike AT_EMPTY_PATH.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  int result = 0;
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    if (errno != EEXIST) {
      result = errno == ENOENT || errno == EPERM ? -1 : 1;
      reason = SystemError();
    } else {
      // An older file is replaced by rename, from a name that exists only
      // for that moment (and is cleaned up by a later run if killed there).
      std::string temp = folder + TempPrefix(name) + std::to_string(::getpid()) + "-" +
                         UniqueSuffix();
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0 ||
          ::rename(temp.c_str(), path.c_str()) != 0) {
        reason = SystemError();
        ::unlink(temp.c_str());
        result = 1;
      }
    }
  }
  if (::close(fd) != 0 && result == 0) {
    reason = SystemError();
    result = 1;
  }
  return result;
#else
  (void)folder, (void)path, (void)name, (void)data, (void)size, (void)reason;
  return -1;
#endif
}

// The same through a named temporary renamed into place.
bool WriteThroughTemporary(const std::string& folder, const std::string& path,
                           const std::string& name, const unsigned char* data, std::size_t size,
                           std::string& reason) {
  std::string temp = folder + TempPrefix(name) + std::to_string(::getpid()) + "-XXXXXX";
  std::vector<char> pattern(temp.begin(), temp.end());
  pattern.push_back('\0');
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    reason = SystemError();
    return false;
  }
  // mkstemp makes the file private; an output picture is an ordinary file.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  bool ok = WriteAndSync(fd, data, size, reason);
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = SystemError();
  }
  if (ok && ::rename(pattern.data(), path.c_str()) != 0) {
    ok = false;
    reason = SystemError();
  }
  if (!ok) ::unlink(pattern.data());
  return ok;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const unsigned char* data, std::size_t size,
                         std::string& error) {
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) {
    error = "cannot write " + path + ": not a file name";
    return false;
  }
  RemoveStaleTemporaries(folder, name);
  std::string reason;
  int unnamed = WriteUnnamed(folder, path, name, data, size, reason);
  if (unnamed == 0) return true;
  if (unnamed < 0 && WriteThroughTemporary(folder, path, name, data, size, reason)) return true;
  error = "cannot write " + path + ": " + reason;
  return false;
}

bool WritePng(const CCA_Dib* bitmap, const std::string& path, std::string& error,
              int threads) {
  CCA_BinaryBuf png;
  CA_PngEncodeOptions options;
  options.threads = threads;
  if (!bitmap || !CA_EncodePngWith(bitmap, png, options)) {
    error = "cannot encode the picture as PNG";
    return false;
  }
  return WriteOutput(path, png.GetBuffer(), png.GetSize(), error);
}

bool WriteOutput(const std::string& path, const unsigned char* data, std::size_t size,
                 std::string& error) {
  if (path == kStandardStream) {
    std::fflush(stdout);
    if (WriteAll(STDOUT_FILENO, data, size)) return true;
    error = "cannot write standard output: " + SystemError();
    return false;
  }
  return WriteFileAtomically(path, data, size, error);
}

}  // namespace cli
