#ifndef VARNEL_TESTS_PLATFORM_OFDPACKAGE_STORED_ZIP_H_
#define VARNEL_TESTS_PLATFORM_OFDPACKAGE_STORED_ZIP_H_

#include <string>
#include <vector>

namespace ofdtest {

// Builds a ZIP of stored (uncompressed) entries in memory, for packages too
// large in entry count to commit as fixtures.
class StoredZip {
 public:
  void Add(const std::string& name, const std::string& data);
  std::vector<unsigned char> Finish() const;

 private:
  struct Entry {
    std::string name;
    std::string data;
  };
  std::vector<Entry> entries_;
};

}  // namespace ofdtest

#endif  // VARNEL_TESTS_PLATFORM_OFDPACKAGE_STORED_ZIP_H_
