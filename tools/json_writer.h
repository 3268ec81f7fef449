#ifndef VARNEL_TOOLS_JSON_WRITER_H_
#define VARNEL_TOOLS_JSON_WRITER_H_

#include <string>
#include <vector>

namespace cli {

// Builds compact JSON text; commas are placed by the writer.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(const std::string& key);
  // Text as a JSON string, always valid UTF-8: quotes, backslashes and
  // control characters are escaped, well-formed UTF-8 is kept, and every byte
  // that does not begin a well-formed sequence (a file name in another
  // encoding, say) becomes U+FFFD.
  JsonWriter& String(const std::string& value);
  // Shortest text that reads back as the same float.
  JsonWriter& Number(float value);
  JsonWriter& Integer(long long value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  const std::string& Text() const { return text_; }

 private:
  void BeforeValue();

  std::string text_;
  // Per open container: whether it has a value yet.
  std::vector<bool> filled_;
  bool after_key_ = false;
};

}  // namespace cli

#endif  // VARNEL_TOOLS_JSON_WRITER_H_
