#ifndef VARNEL_TESTS_SUPPORT_ZIP_WRITER_H_
#define VARNEL_TESTS_SUPPORT_ZIP_WRITER_H_

#include <string>
#include <vector>

namespace testsupport {

// The one ZIP writer of the tests (OFD packages, signed packages, big
// generated ones): an archive built in memory with libzip, entries in the
// order added, each deflated or stored.
class ZipWriter {
 public:
  enum class Method { kDeflate, kStore };

  void Add(const std::string& name, const std::string& data, Method method = Method::kDeflate);
  void Add(const std::string& name, const std::vector<unsigned char>& data,
           Method method = Method::kDeflate);
  // The archive; empty when libzip fails.
  std::vector<unsigned char> Finish() const;

 private:
  struct Entry {
    std::string name;
    std::string data;
    Method method;
  };
  std::vector<Entry> entries_;
};

}  // namespace testsupport

#endif  // VARNEL_TESTS_SUPPORT_ZIP_WRITER_H_
