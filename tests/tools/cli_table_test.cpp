// The commands' option tables against what the parser accepts and what the
// help, the man pages and the shell completion show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_process.h"
#include "commands.h"
#include "support/fixtures.h"

namespace {

// Takes the option tables behind cli::Commands() as the reference and compares the parser, the
// help texts, the man pages and the bash completion with them. Helpers turn a source into a set of
// option names spelt with their dashes, so one set comparison shows missing and surplus names
// together. Parser and help tests mostly call cli::Args and cli::HelpText directly; others run the
// binary, groff or bash. The tests loop over the command list, so a new command is covered at once
// and fails here until its man page, examples and completion exist.
std::string Spelt(const std::string& name) { return name == "o" ? "-o" : "--" + name; }

// The tables do not hold --help, which is why comparisons with what users see go through WithHelp.
std::set<std::string> Declared(const cli::CommandSpec& spec) {
  std::set<std::string> names;
  for (const cli::OptionGroup& group : spec.groups) {
    for (const cli::Option& option : group.options) names.insert(Spelt(option.name));
  }
  return names;
}

// The options a help text lists: each at the start of an indented line.
std::set<std::string> Listed(const std::string& help) {
  std::set<std::string> names;
  // The added line break lets an option on the very first line match the pattern as well.
  std::string text = "\n" + help;
  // Exactly two spaces before the dash: text indented further, such as a continued description, is
  // not taken for an option.
  std::regex line("\n  (-o|--[a-z0-9-]+)");
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

// Every option a text mentions anywhere.
std::set<std::string> Mentioned(const std::string& text) {
  std::set<std::string> names;
  // The first group demands a boundary before the dash, so the "-o" inside a word like
  // "--no-output" is not a match of its own. The name is therefore in group 2.
  std::regex option("(^|[^a-z0-9-])(-o|--[a-z0-9][a-z0-9-]*)");
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
    names.insert((*it)[2]);
  }
  return names;
}

// Takes the set by value, so the caller's set stays as it was.
std::set<std::string> WithHelp(std::set<std::string> names) {
  names.insert("--help");
  return names;
}

// Gives an empty string for a file that cannot be opened; the man page test relies on this to
// notice a missing page.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CliTable, EveryCommandIsListedAndAnswersItsHelp) {
  std::string top = clitest::Run({"--help"}).out;
  std::set<std::string> listed;
  // Commands stand two spaces in, in lower-case letters with a space after them; lines that begin
  // with a dash do not match.
  std::regex line("\n  ([a-z]+) ");
  for (std::sregex_iterator it(top.begin(), top.end(), line), end; it != end; ++it) {
    listed.insert((*it)[1]);
  }
  std::set<std::string> commands;
  for (const cli::Command& command : cli::Commands()) commands.insert(command.spec().name);
  // Equality of sets finds both a command missing from the top help and one listed there without a
  // table.
  EXPECT_EQ(listed, commands);
  for (const cli::Command& command : cli::Commands()) {
    const cli::CommandSpec& spec = command.spec();
    clitest::Result help = clitest::Run({spec.name, "--help"});
    EXPECT_EQ(help.code, 0) << spec.name;
    // Since the binary prints exactly HelpText, the other tests can check that string without
    // starting a process.
    EXPECT_EQ(help.out, cli::HelpText(spec)) << spec.name;
  }
}

TEST(CliTable, HelpListsExactlyTheDeclaredOptions) {
  for (const cli::Command& command : cli::Commands()) {
    const cli::CommandSpec& spec = command.spec();
    std::string help = cli::HelpText(spec);
    EXPECT_EQ(Listed(help), WithHelp(Declared(spec))) << spec.name;
    // Nothing the text refers to is missing: no "see below" with nothing below.
    for (const std::string& name : Mentioned(help)) {
      EXPECT_TRUE(WithHelp(Declared(spec)).count(name))
          << spec.name << "'s help mentions " << name << ", which it does not take";
    }
  }
}

TEST(CliTable, TheParserAcceptsEveryDeclaredOptionAndNothingElse) {
  for (const cli::Command& command : cli::Commands()) {
    const cli::CommandSpec& spec = command.spec();
    for (const cli::OptionGroup& group : spec.groups) {
      for (const cli::Option& option : group.options) {
        std::string spelt = Spelt(option.name);
        bool valued = !option.value.empty();
        // The positional comes first to show that an option neither takes it over nor stops it
        // from being kept.
        std::vector<std::string> words = {"INPUT", spelt};
        if (valued) words.push_back("VALUE");
        cli::Args args;
        std::string error;
        ASSERT_TRUE(args.Parse(words, spec, error)) << spec.name << " " << spelt << ": " << error;
        EXPECT_TRUE(args.Has(option.name)) << spec.name << " " << spelt;
        EXPECT_EQ(args.Positionals(), std::vector<std::string>{"INPUT"});
        if (valued) {
          EXPECT_EQ(args.Get(option.name), "VALUE");
          cli::Args missing;
          // As the last word, an option that needs a value has none to take.
          EXPECT_FALSE(missing.Parse({spelt}, spec, error)) << spec.name << " " << spelt;
          // The "=" form is tried for long options only. "V=W" shows that the split is at the
          // first "=" and the rest belongs to the value.
          if (option.name != "o") {
            cli::Args inlined;
            ASSERT_TRUE(inlined.Parse({spelt + "=V=W"}, spec, error)) << error;
            EXPECT_EQ(inlined.Get(option.name), "V=W");
          }
        } else {
          cli::Args inlined;
          // A flag refuses a value; it does not ignore it.
          EXPECT_FALSE(inlined.Parse({spelt + "=1"}, spec, error)) << spec.name << " " << spelt;
        }
      }
    }
    // "--o" is here because the name "o" is declared but spelt "-o"; the long spelling must stay
    // unknown.
    for (const char* stranger : {"--no-such-option", "-x", "--o"}) {
      cli::Args args;
      std::string error;
      EXPECT_FALSE(args.Parse({stranger}, spec, error)) << spec.name << " " << stranger;
      EXPECT_EQ(error, std::string("unknown option ") + stranger);
    }
    // After "--" everything is a positional, "-" included.
    cli::Args args;
    std::string error;
    // "-" is a positional even before the "--", and the "--" itself is dropped.
    ASSERT_TRUE(args.Parse({"-", "--", "--no-such-option"}, spec, error));
    EXPECT_EQ(args.Positionals(), (std::vector<std::string>{"-", "--no-such-option"}));
  }
}

TEST(CliTable, ReadingAnUndeclaredOptionIsAProgrammingError) {
  cli::Args args;
  std::string error;
  ASSERT_TRUE(args.Parse({}, cli::InfoCommand(), error));
  // info declares json, so asking for it is fine though it was not given; strict and o are not in
  // its table and throw, whatever the user typed.
  EXPECT_NO_THROW(args.Has("json"));
  EXPECT_THROW(args.Has("strict"), std::logic_error);
  EXPECT_THROW(args.Get("o"), std::logic_error);
}

TEST(CliTable, EveryCommandHasItsManPage) {
  std::string man = Slurp(std::string(VARNEL_MAN_DIR) + "/varnel.1");
  EXPECT_NE(man.find(".SH SYNOPSIS"), std::string::npos);
  for (const cli::Command& command : cli::Commands()) {
    const cli::CommandSpec& spec = command.spec();
    EXPECT_NE(man.find(spec.name), std::string::npos) << spec.name;
    std::string page = Slurp(std::string(VARNEL_MAN_DIR) + "/varnel-" + spec.name + ".1");
    // Stops at the first missing page, as the searches below would only repeat that failure.
    ASSERT_FALSE(page.empty()) << "no man page for " << spec.name;
    EXPECT_NE(page.find(".SH EXAMPLES"), std::string::npos) << spec.name;
    EXPECT_NE(page.find(".SH \"SEE ALSO\"\n.BR varnel (1)"), std::string::npos) << spec.name;
    EXPECT_FALSE(spec.examples.empty()) << spec.name;
    // The summary is searched for as it stands, without the escaping applied to the option names
    // below.
    EXPECT_NE(page.find(spec.summary), std::string::npos) << spec.name;
    for (const std::string& name : Declared(spec)) {
      // help2man writes "--font-file" as \-\-font\-file.
      std::string roff = std::regex_replace(name, std::regex("-"), "\\-");
      EXPECT_NE(page.find(roff), std::string::npos) << spec.name << " " << name;
    }
  }
}

// As man shows them (groff): every example stays a line of its own.
TEST(CliTable, ManPageExamplesAreShownOneALine) {
  for (const cli::Command& command : cli::Commands()) {
    const cli::CommandSpec& spec = command.spec();
    const std::string page = std::string(VARNEL_MAN_DIR) + "/varnel-" + spec.name + ".1";
    // The -P options reach groff's terminal driver and turn off colour escapes, overstriking and
    // underlining, so the lines compare as plain text. Messages on standard error are dropped; the
    // exit status still tells of a failure.
    FILE* groff = popen(("groff -man -Tascii -P-cbou '" + page + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(groff, nullptr);
    std::string shown;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, groff)) > 0;) {
      shown.append(buffer, n);
    }
    // Also catches a missing groff: the shell then exits with 127.
    ASSERT_EQ(pclose(groff), 0) << spec.name;
    std::set<std::string> lines;
    std::istringstream in(shown);
    for (std::string line; std::getline(in, line);) {
      const std::size_t first = line.find_first_not_of(' ');
      // man indents the examples, so the indentation is cut off on both sides before comparing.
      // Blank lines are left out.
      if (first != std::string::npos) lines.insert(line.substr(first));
    }
    std::istringstream examples(spec.examples);
    for (std::string example; std::getline(examples, example);) {
      // For a blank line find_first_not_of gives npos, which min cuts down to the line's size; the
      // line becomes empty and is skipped below.
      example.erase(0, std::min(example.size(), example.find_first_not_of(' ')));
      // Plain ASCII output cannot show the others' characters.
      const bool ascii = std::none_of(example.begin(), example.end(),
                                      [](char c) { return (c & 0x80) != 0; });
      if (example.empty() || !ascii) continue;
      // Whole lines are compared, so an example that groff joined to its neighbour or wrapped is
      // not found.
      EXPECT_EQ(lines.count(example), 1u) << spec.name << ": " << example << "\n" << shown;
    }
  }
}

// What the completion script offers for the words typed so far.
std::set<std::string> Completions(const std::vector<std::string>& typed) {
  std::string script = testsupport::SourcePath("tools/varnel.bash-completion");
  std::string words;
  // The quotes keep an empty word as a word of its own, which stands for a cursor after a space. A
  // word must not contain a single quote.
  for (const std::string& word : typed) words += " '" + word + "'";
  // Sets up what bash sets for a completion function, then prints the result one per line.
  // COMP_WORDS starts with the program, so the index of the last typed word equals typed.size():
  // for seal --fon it is 2.
  std::string line = "source '" + script + "'; COMP_WORDS=(" + std::string(VARNEL_CLI) + words +
                     "); COMP_CWORD=" + std::to_string(typed.size()) +
                     "; _varnel; printf '%s\\n' \"${COMPREPLY[@]}\"";
  clitest::Result result = clitest::Run({"-c", line}, "", "/bin/bash");
  std::set<std::string> offered;
  std::size_t start = 0;
  // With no offers printf still prints one line break; skipping empty lines turns that into an
  // empty set.
  for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    if (end > start) offered.insert(result.out.substr(start, end - start));
  }
  return offered;
}

TEST(CliTable, CompletionOffersTheCommandsAndEachCommandsOptions) {
  // These two belong to varnel itself and are not in the command list.
  std::set<std::string> commands = {"--help", "--version"};
  for (const cli::Command& command : cli::Commands()) commands.insert(command.spec().name);
  EXPECT_EQ(Completions({""}), commands);
  for (const cli::Command& command : cli::Commands()) {
    const cli::CommandSpec& spec = command.spec();
    // A lone dash is the shortest start of every option, so all of them must be offered.
    EXPECT_EQ(Completions({spec.name, "-"}), WithHelp(Declared(spec))) << spec.name;
  }
  std::set<std::string> fontOptions = {"--font", "--font-file", "--font-size"};
  EXPECT_EQ(Completions({"seal", "--fon"}), fontOptions);
}

// An option of fixed values is completed with them; one that takes a file,
// or any other value, is left to the shell's file names.
TEST(CliTable, CompletionOffersTheFixedChoicesOfAnOption) {
  struct Case {
    std::vector<std::string> typed;
    std::set<std::string> offered;
  };
  // Choices are filtered by what is typed: "c" leaves only center. The digest row has a positional
  // before the option, which must not disturb the lookup. An empty set means the script adds
  // nothing of its own.
  const std::vector<Case> cases = {
      {{"seal", "--layout", ""}, {"straight", "round"}},
      {{"page", "--halign", ""}, {"left", "right", "center"}},
      {{"seal", "--valign", "c"}, {"center"}},
      {{"digest", "x", "--method", "SHA"}, {"SHA-256", "SHA-1"}},
      {{"seal", "--font-file", ""}, {}},
      {{"seal", "--text", ""}, {}},
  };
  for (const Case& c : cases) {
    // The word before the last is the option being completed.
    SCOPED_TRACE(c.typed[c.typed.size() - 2]);
    EXPECT_EQ(Completions(c.typed), c.offered);
  }
  // Every option with choices says them in its help.
  for (const cli::Command& command : cli::Commands()) {
    const std::string help = cli::HelpText(command.spec());
    for (const cli::OptionGroup& group : command.spec().groups) {
      for (const cli::Option& option : group.options) {
        // Builds for example "choices: straight round", so the help must give the choices in the
        // table's order.
        std::string line = "choices:";
        for (const std::string& choice : option.choices) line += " " + choice;
        if (!option.choices.empty()) {
          EXPECT_NE(help.find(line), std::string::npos) << option.name;
        }
      }
    }
  }
}

TEST(CliTable, ASecondValueOfAnOptionIsAUsageError) {
  for (const cli::Command& command : cli::Commands()) {
    const cli::CommandSpec& spec = command.spec();
    for (const cli::OptionGroup& group : spec.groups) {
      for (const cli::Option& option : group.options) {
        // Flags are left out; this test says nothing about repeating them.
        if (option.value.empty()) continue;
        const std::string spelt = Spelt(option.name);
        cli::Args args;
        std::string error;
        const bool parsed = args.Parse({spelt, "A", spelt, "B"}, spec, error);
        // One check for both kinds: the second value is accepted exactly when the table marks the
        // option repeatable.
        EXPECT_EQ(parsed, option.repeatable) << spec.name << " " << spelt;
        if (option.repeatable) {
          // The values come back in the order they were given.
          EXPECT_EQ(args.GetAll(option.name), (std::vector<std::string>{"A", "B"}));
        } else {
          EXPECT_EQ(error, "option " + spelt + " is given twice");
        }
      }
    }
  }
}

}  // namespace
