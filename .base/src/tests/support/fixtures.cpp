/*
 * Resolves test data paths against a source root from the environment, or a compiled-in default,
 * and loads files as raw bytes.
 */
#include "support/fixtures.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace testsupport {

namespace {

std::string SourceDir() {
  const char* env = std::getenv("VARNEL_SOURCE_DIR");
  // A variable that is set but empty counts as unset; otherwise paths would start at the file
  // system root.
  return env && *env ? env : VARNEL_DEFAULT_SOURCE_DIR;
}

}  // namespace

std::string SourcePath(const std::string& relative) { return SourceDir() + "/" + relative; }

std::string SamplesPath(const std::string& relative) {
  std::string dir = SourceDir() + "/../shared/samples";
  struct stat info;
  if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "";
  return dir + "/" + relative;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testsupport
