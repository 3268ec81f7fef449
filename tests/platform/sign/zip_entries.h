#ifndef VARNEL_TESTS_PLATFORM_SIGN_ZIP_ENTRIES_H_
#define VARNEL_TESTS_PLATFORM_SIGN_ZIP_ENTRIES_H_

#include <string>
#include <utility>
#include <vector>

// A package's entries, read with libzip and written back stored (through the
// tests' one ZIP writer), so that a test can change one part's bytes and
// repackage.
using ZipEntries = std::vector<std::pair<std::string, std::vector<unsigned char>>>;

bool ReadZipEntries(const std::vector<unsigned char>& zip, ZipEntries& entries);
std::vector<unsigned char> WriteStoredZip(const ZipEntries& entries);

#endif  // VARNEL_TESTS_PLATFORM_SIGN_ZIP_ENTRIES_H_
