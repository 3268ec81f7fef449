#ifndef VARNEL_TOOLS_COMMANDS_H_
#define VARNEL_TOOLS_COMMANDS_H_

#include <string>
#include <vector>

namespace cli {

// Exit codes of every command.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Each command takes the words after its name and returns the exit code; it
// writes its one error line itself.
int RunSeal(const std::vector<std::string>& words);
int RunDecode(const std::vector<std::string>& words);
int RunPage(const std::vector<std::string>& words);
int RunInfo(const std::vector<std::string>& words);
int RunRects(const std::vector<std::string>& words);
int RunVerify(const std::vector<std::string>& words);

// "varnel CMD: message" on standard error; returns `code`.
int Fail(const char* command, int code, const std::string& message);

}  // namespace cli

#endif  // VARNEL_TOOLS_COMMANDS_H_
