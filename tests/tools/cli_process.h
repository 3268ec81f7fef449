#ifndef VARNEL_TESTS_TOOLS_CLI_PROCESS_H_
#define VARNEL_TESTS_TOOLS_CLI_PROCESS_H_

#include <string>
#include <vector>

namespace clitest {

struct Result {
  int code = -1;  // exit status, or 128 + the signal
  std::string out;
  std::string err;
};

// Runs `program` (the varnel binary by default) with `args`; standard input
// comes from `input` (a path; empty: /dev/null). Standard output is captured,
// or sent to `output` when that names a file such as /dev/full.
Result Run(const std::vector<std::string>& args, const std::string& input = "",
           const std::string& program = VARNEL_CLI, const std::string& output = "");

}  // namespace clitest

#endif  // VARNEL_TESTS_TOOLS_CLI_PROCESS_H_
