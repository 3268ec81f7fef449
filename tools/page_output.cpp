/*
 * Turns the -o value of a run over many pages into one file path per page. Parse comes first: it
 * stores the value and, for a pattern, where the directive lies and how wide it pads, which
 * Prepare and PathOf then read. Prepare makes the folder and must succeed before files are written
 * into it; for a pattern it does nothing, so the folders in a pattern have to exist already.
 */
#include "page_output.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "file_io.h"

namespace cli {

namespace {

// Makes `folder` and the folders above it that are missing, as mkdir -p.
bool MakeFolders(const std::string& folder) {
  // The search starts at 1 to step over a leading slash: for "/a/b/c" the loop makes /a and /a/b,
  // and the last call makes the whole path. EEXIST passes for a plain file too, which is why
  // Prepare checks the result with stat.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string above = folder.substr(0, slash);
    if (::mkdir(above.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

// The length of "%d" or "%0Nd" at `at`, with N in `width`; 0 for anything else.
std::size_t DirectiveLength(const std::string& text, std::size_t at, int& width) {
  // "%d" gives 2 with width 0 and "%03d" gives 4 with width 3, while "%3d", "%0d" and "%012d" give
  // 0.
  width = 0;
  if (text.compare(at, 2, "%d") == 0) return 2;
  if (at + 3 < text.size() && text[at + 1] == '0' && text[at + 2] >= '1' && text[at + 2] <= '9' &&
      text[at + 3] == 'd') {
    width = text[at + 2] - '0';
    return 4;
  }
  return 0;
}

}  // namespace

bool PageOutput::CheckName(const std::string& path, std::string& error) const {
  if (extension_ == ".png") return CheckPngOutput(path, error);
  const std::size_t dot = path.rfind('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (extension == extension_) return true;
  error = "cannot write " + path + ": pages are written here as " + extension_.substr(1) + " files";
  return false;
}

bool PageOutput::Parse(const std::string& out, std::string& error) {
  out_ = out;
  mark_ = out.find('%');
  pattern_ = mark_ != std::string::npos;
  if (pattern_) {
    length_ = DirectiveLength(out, mark_, width_);
    if (length_ == 0 || out.find('%', mark_ + length_) != std::string::npos) {
      error = "-o " + out + ": a name for many pages has one %d (or %0Nd) and no other %";
      return false;
    }
    return CheckName(PathOf(1), error);
  }
  if (out == kStandardStream) {
    error = "-o -: many pages cannot go to standard output; name a folder or a pattern with %d";
    return false;
  }
  struct stat info;
  const bool exists = ::stat(out.c_str(), &info) == 0;
  std::string ignored;
  // Applies only to a name that does not exist yet: an existing folder called "out.png" is still
  // accepted.
  if (!exists && CheckName(out, ignored)) {
    error = "-o " + out + ": a name for many pages needs %d (or name a folder)";
    return false;
  }
  if (exists && !S_ISDIR(info.st_mode)) {
    error = "-o " + out + " is no folder (name a folder, or a file name with %d)";
    return false;
  }
  return true;
}

bool PageOutput::Prepare(std::string& error) const {
  if (pattern_) return true;
  if (!MakeFolders(out_)) {
    error = "cannot make the folder " + out_ + ": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (::stat(out_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = "-o " + out_ + " is no folder (name a folder, or a file name with %d)";
    return false;
  }
  return true;
}

std::string PageOutput::PathOf(int number) const {
  if (!pattern_) {
    return out_ + (out_.back() == '/' ? "" : "/") + "page-" + std::to_string(number) + extension_;
  }
  std::string digits = std::to_string(number);
  // With "%03d", page 7 becomes 007 and 1234 stays as it is; the test also keeps the unsigned
  // subtraction from wrapping.
  if (static_cast<int>(digits.size()) < width_) digits.insert(0, width_ - digits.size(), '0');
  std::string path = out_;
  path.replace(mark_, length_, digits);
  return path;
}

}  // namespace cli
