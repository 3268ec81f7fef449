#ifndef VARNEL_TESTS_SUPPORT_FIXTURES_H_
#define VARNEL_TESTS_SUPPORT_FIXTURES_H_

#include <string>
#include <vector>

namespace testsupport {

// Absolute path of a file below the source tree ("tests/fixtures/...").
std::string SourcePath(const std::string& relative);
// Absolute path below ../shared/samples, or "" when that folder is absent.
std::string SamplesPath(const std::string& relative);
// Whole file; empty when it cannot be read.
std::vector<unsigned char> ReadFile(const std::string& path);

}  // namespace testsupport

#endif  // VARNEL_TESTS_SUPPORT_FIXTURES_H_
