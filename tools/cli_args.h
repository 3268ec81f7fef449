#ifndef VARNEL_TOOLS_CLI_ARGS_H_
#define VARNEL_TOOLS_CLI_ARGS_H_

#include <map>
#include <set>
#include <string>
#include <vector>

namespace cli {

// One option of a command. This table is the only place an option exists:
// the parser accepts exactly these, the help, the man pages and the shell
// completion list exactly these.
struct Option {
  std::string name;   // without "--"; "o" is spelt "-o"
  std::string value;  // the value's placeholder ("N", "FILE"); empty for a flag
  std::string help;   // what it does; '\n' starts a continuation line
  // May be given more than once (Args::GetAll); any other option with a
  // value given twice is a usage error, not a silent choice of the last.
  bool repeatable = false;
  // The fixed values it takes, when it takes only those: listed in the help
  // and offered by the shell completion.
  std::vector<std::string> choices = {};
};

struct OptionGroup {
  std::string title;  // "Effects", "Stamp text", ...
  std::vector<Option> options;
};

// What a command is: its help text is made from this, and its words are
// parsed against it.
struct CommandSpec {
  std::string name;                 // "seal"
  std::string usage;                // the words after "varnel NAME"
  std::string summary;              // one line for "varnel --help"
  std::string about;                // paragraphs after the usage line
  std::vector<OptionGroup> groups;  // every option, by group
  std::string notes;                // paragraphs after the options
  std::string examples;             // command lines, one a line (the man page's EXAMPLES)

  const Option* Find(const std::string& option) const;
};

// "Usage: varnel NAME USAGE", the paragraphs, then the options by group.
std::string HelpText(const CommandSpec& spec);

// The words of one subcommand: positionals, options with a value
// ("--name VALUE" or "--name=VALUE") and flags ("--name").
class Args {
 public:
  // False with `error` set for an option the command does not declare, a
  // missing value, or a second value of an option that is not repeatable.
  bool Parse(const std::vector<std::string>& words, const CommandSpec& spec, std::string& error);

  const std::vector<std::string>& Positionals() const { return positionals_; }
  // Has and Get of an option the command does not declare are programming
  // errors: they throw std::logic_error.
  bool Has(const std::string& name) const;
  // The value given, or `fallback`.
  std::string Get(const std::string& name, const std::string& fallback = "") const;
  // Every value given, in order, for an option that may be repeated.
  std::vector<std::string> GetAll(const std::string& name) const;

 private:
  void CheckDeclared(const std::string& name) const;

  const CommandSpec* spec_ = nullptr;
  std::vector<std::string> positionals_;
  std::map<std::string, std::string> values_;  // the last of each
  std::map<std::string, std::vector<std::string>> repeated_;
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
