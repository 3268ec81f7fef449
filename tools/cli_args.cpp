/*
 * Turns a command's option table into help text and checks a command line against the same table.
 * Parse walks the words once, looks options up with CommandSpec::Find, and files what it accepts
 * as positionals, values or flags. Has, Get and GetAll then answer from those containers, but
 * first throw if the name is not in the table, so they need a Parse before them. Parse keeps a
 * pointer to the table, which must therefore outlive the Args. ParseInt and ParseFloat turn the
 * text of a value into a number as a separate step.
 */
#include "cli_args.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace cli {

namespace {

const std::size_t kHelpColumn = 27;

std::string Spelling(const std::string& name) { return name == "o" ? "-o" : "--" + name; }

void AppendOption(std::string& text, const Option& option) {
  std::string head = "  " + Spelling(option.name);
  if (!option.value.empty()) head += " " + option.value;
  text += head;
  // A head of 26 characters or more sends the help to a line of its own; a shorter one is padded,
  // so at least two spaces part the columns. "  --json" is 8 long and gets 19.
  if (head.size() + 1 >= kHelpColumn) {
    text += "\n" + std::string(kHelpColumn, ' ');
  } else {
    text += std::string(kHelpColumn - head.size(), ' ');
  }
  for (char ch : option.help) {
    text += ch;
    if (ch == '\n') text += std::string(kHelpColumn, ' ');
  }
  text += '\n';
  if (option.choices.empty()) return;
  // The completion script reads this line.
  text += std::string(kHelpColumn, ' ') + "choices:";
  for (const std::string& choice : option.choices) text += " " + choice;
  text += '\n';
}

}  // namespace

const Option* CommandSpec::Find(const std::string& option) const {
  for (const OptionGroup& group : groups) {
    for (const Option& candidate : group.options) {
      if (candidate.name == option) return &candidate;
    }
  }
  return nullptr;
}

std::string HelpText(const CommandSpec& spec) {
  std::string text = "Usage: varnel " + spec.name;
  if (!spec.usage.empty()) text += " " + spec.usage;
  text += "\n";
  if (!spec.about.empty()) text += "\n" + spec.about;
  for (const OptionGroup& group : spec.groups) {
    text += "\n" + group.title + ":\n";
    for (const Option& option : group.options) AppendOption(text, option);
  }
  text += "\nOther options:\n";
  // The help row is made here and is in no group, so Find does not know it unless a command
  // declares it.
  AppendOption(text, {"help", "", "this help"});
  if (!spec.notes.empty()) text += "\n" + spec.notes;
  if (!spec.examples.empty()) text += "\nExamples:\n" + spec.examples;
  return text;
}

bool Args::Parse(const std::vector<std::string>& words, const CommandSpec& spec,
                 std::string& error) {
  spec_ = &spec;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") {
      positionals_.insert(positionals_.end(), words.begin() + i + 1, words.end());
      return true;
    }
    // An empty word and a lone "-" count as positionals.
    if (word.size() < 2 || word[0] != '-') {
      positionals_.push_back(word);
      continue;
    }
    // Any other word with a single dash, such as -x or -oOUT, leaves the name empty and ends as an
    // unknown option.
    std::string name = word == "-o" ? "o" : word.substr(0, 2) == "--" ? word.substr(2) : "";
    if (name == "o" && word != "-o") name.clear();
    std::string value;
    bool inlineValue = false;
    // The first '=' splits the word: --a=b=c gives the name a and the value b=c.
    std::size_t equals = name.find('=');
    if (equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      inlineValue = true;
    }
    const Option* option = name.empty() ? nullptr : spec.Find(name);
    if (option && !option->value.empty()) {
      if (!inlineValue) {
        if (i + 1 >= words.size()) {
          error = "option " + word + " needs a value";
          return false;
        }
        // The next word is the value whatever it looks like, even with a leading dash, so "-o -"
        // works.
        value = words[++i];
      }
      if (!option->repeatable && values_.count(name)) {
        error = "option " + Spelling(name) + " is given twice";
        return false;
      }
      // Both maps take the value, so GetAll also answers for an option that is not repeatable.
      values_[name] = value;
      repeated_[name].push_back(value);
    } else if (option && !inlineValue) {
      flags_.insert(name);
    } else if (option) {
      error = "option --" + name + " takes no value";
      return false;
    } else {
      error = "unknown option " + word;
      return false;
    }
  }
  return true;
}

void Args::CheckDeclared(const std::string& name) const {
  if (!spec_ || !spec_->Find(name)) {
    throw std::logic_error("varnel " + (spec_ ? spec_->name : std::string("?")) +
                           " reads the undeclared option " + Spelling(name));
  }
}

bool Args::Has(const std::string& name) const {
  CheckDeclared(name);
  return values_.count(name) != 0 || flags_.count(name) != 0;
}

std::vector<std::string> Args::GetAll(const std::string& name) const {
  CheckDeclared(name);
  auto found = repeated_.find(name);
  return found == repeated_.end() ? std::vector<std::string>() : found->second;
}

std::string Args::Get(const std::string& name, const std::string& fallback) const {
  CheckDeclared(name);
  auto found = values_.find(name);
  return found == values_.end() ? fallback : found->second;
}

bool AsksForHelp(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    // Parse takes the words after -- as positionals, so they cannot ask for help here.
    if (word == "--") return false;
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

// min and max must fit an int, as the long is narrowed after the range check. On failure value
// keeps what it held.
bool ParseInt(const std::string& text, long min, long max, int& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use: "12px" leaves end at 'p' and fails. errno
  // catches a number too large for a long.
  if (errno != 0 || *end != '\0' || parsed < min || parsed > max) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ParseFloat(const std::string& text, float& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  float parsed = std::strtof(text.c_str(), &end);
  // strtof reads "inf" and "nan" without an error, so they are turned away by the finite test.
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace cli
