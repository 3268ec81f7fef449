/*
 * Sorts a command's words into positionals, valued options and flags, and turns text into
 * range-checked numbers. Parse has to run before Has and Get, which only look up what it stored.
 * The number parsers keep no state and write their output only on success.
 */
#include "cli_args.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace cli {

bool Args::Parse(const std::vector<std::string>& words, const std::set<std::string>& valued,
                 const std::set<std::string>& flags, std::string& error) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") {
      positionals_.insert(positionals_.end(), words.begin() + i + 1, words.end());
      return true;
    }
    // A lone "-" is a positional, but "-5" counts as an option and is a positional only after
    // "--".
    if (word.size() < 2 || word[0] != '-') {
      positionals_.push_back(word);
      continue;
    }
    std::string name = word == "-o" ? "o" : word.substr(0, 2) == "--" ? word.substr(2) : "";
    std::string value;
    bool inlineValue = false;
    std::size_t equals = name.find('=');
    if (equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      inlineValue = true;
    }
    if (valued.count(name)) {
      if (!inlineValue) {
        if (i + 1 >= words.size()) {
          error = "option " + word + " needs a value";
          return false;
        }
        // The next word is taken whatever it looks like, so "--name -5" stores "-5". A repeated
        // option keeps its last value.
        value = words[++i];
      }
      values_[name] = value;
    } else if (flags.count(name) && !inlineValue) {
      flags_.insert(name);
    } else {
      error = "unknown option " + word;
      return false;
    }
  }
  return true;
}

bool Args::Has(const std::string& name) const {
  return values_.count(name) != 0 || flags_.count(name) != 0;
}

std::string Args::Get(const std::string& name, const std::string& fallback) const {
  auto found = values_.find(name);
  // The fallback covers an absent option only: "--name=" gives an empty string.
  return found == values_.end() ? fallback : found->second;
}

bool AsksForHelp(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word == "--") return false;
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

bool ParseInt(const std::string& text, long min, long max, int& value) {
  if (text.empty()) return false;
  // strtol sets errno on overflow but never clears it, so a stale value would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < min || parsed > max) return false;
  // The cast keeps the value only if the caller's min and max lie within int.
  value = static_cast<int>(parsed);
  return true;
}

bool ParseFloat(const std::string& text, float& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  float parsed = std::strtof(text.c_str(), &end);
  // strtof accepts "inf" and "nan" without an error, hence the separate finite check.
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace cli
