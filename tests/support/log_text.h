#ifndef VARNEL_TESTS_SUPPORT_LOG_TEXT_H_
#define VARNEL_TESTS_SUPPORT_LOG_TEXT_H_

#include <cstdint>
#include <string>

#include "platform/cca_matrix.h"
#include "platform/cca_path.h"

namespace testsupport {

// How a float is written in a log line.
using NumberText = std::string (*)(float value);

// "%.9g": every bit of the float.
std::string NineDigits(float value);
// The shortest text that reads back as the same float.
std::string Shortest(float value);

// "[a b c d e f]".
std::string MatrixText(const CCA_Matrix& m, NumberText number);
// "AARRGGBB".
std::string ColorText(uint32_t color);
// "[M 0 0 L 10 0 C 1 2 3 4 5 6 Z]".
std::string PathText(const CCA_Path& path, NumberText number);

}  // namespace testsupport

#endif  // VARNEL_TESTS_SUPPORT_LOG_TEXT_H_
