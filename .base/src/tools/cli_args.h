#ifndef VARNEL_TOOLS_CLI_ARGS_H_
#define VARNEL_TOOLS_CLI_ARGS_H_

#include <map>
#include <set>
#include <string>
#include <vector>

namespace cli {

// The words of one subcommand: positionals, options with a value
// ("--name VALUE" or "--name=VALUE") and flags ("--name").
class Args {
 public:
  // `valued` and `flags` name the options the command knows (without "--";
  // "o" is spelt "-o"). False with `error` set for an unknown option or a
  // missing value.
  bool Parse(const std::vector<std::string>& words, const std::set<std::string>& valued,
             const std::set<std::string>& flags, std::string& error);

  const std::vector<std::string>& Positionals() const { return positionals_; }
  bool Has(const std::string& name) const;
  // The value given, or `fallback`.
  std::string Get(const std::string& name, const std::string& fallback = "") const;

 private:
  std::vector<std::string> positionals_;
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
};

// True when the words ask for the command's help.
bool AsksForHelp(const std::vector<std::string>& words);

// Whole-string number parsing; false for anything else or out of range.
bool ParseInt(const std::string& text, long min, long max, int& value);
bool ParseFloat(const std::string& text, float& value);

// A failure of a command: one line for standard error.
struct Failure {
  int exitCode;
  std::string message;
};

}  // namespace cli

#endif  // VARNEL_TOOLS_CLI_ARGS_H_
