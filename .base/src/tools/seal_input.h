#ifndef VARNEL_TOOLS_SEAL_INPUT_H_
#define VARNEL_TOOLS_SEAL_INPUT_H_

#include <string>
#include <vector>

namespace cli {

// Reads seal data for the library, which takes 32-bit lengths.
bool ReadSealData(const std::string& path, std::vector<unsigned char>& bytes,
                  std::string& error);

// Why seal data gave no picture, in words for the error line: unknown
// kind, or a picture or package that does not decode.
std::string DescribeUndecodable(const std::string& path, std::vector<unsigned char>& bytes);

}  // namespace cli

#endif  // VARNEL_TOOLS_SEAL_INPUT_H_
