#ifndef VARNEL_TOOLS_COMMANDS_H_
#define VARNEL_TOOLS_COMMANDS_H_

#include <memory>
#include <string>
#include <vector>

#include "cli_args.h"
#include "varnel/host_document.h"

namespace cli {

// Exit codes of every command.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Each command takes the words after its name and returns the exit code; it
// writes its one error line itself. Its spec declares every option it reads
// (Args throws for any other), and is its help.
int RunSeal(const std::vector<std::string>& words);
int RunDecode(const std::vector<std::string>& words);
int RunPage(const std::vector<std::string>& words);
int RunInfo(const std::vector<std::string>& words);
int RunRects(const std::vector<std::string>& words);
int RunVerify(const std::vector<std::string>& words);
int RunDigest(const std::vector<std::string>& words);
int RunAttachments(const std::vector<std::string>& words);
int RunTags(const std::vector<std::string>& words);
int RunInvoice(const std::vector<std::string>& words);
int RunConvert(const std::vector<std::string>& words);
int RunText(const std::vector<std::string>& words);
const CommandSpec& SealCommand();
const CommandSpec& DecodeCommand();
const CommandSpec& PageCommand();
const CommandSpec& InfoCommand();
const CommandSpec& RectsCommand();
const CommandSpec& VerifyCommand();
const CommandSpec& DigestCommand();
const CommandSpec& AttachmentsCommand();
const CommandSpec& TagsCommand();
const CommandSpec& InvoiceCommand();
const CommandSpec& ConvertCommand();
const CommandSpec& TextCommand();

// A new command: its Run and spec above, one line in Commands() (commands.cpp).
struct Command {
  const CommandSpec& (*spec)();
  int (*run)(const std::vector<std::string>& words);
};
const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

// The whole command line after the program's name: help, version or one
// command, its exit code returned and standard output flushed and checked.
// The platform (varnel::host::PlatformScope) must be set up.
int RunCommandLine(const std::vector<std::string>& arguments);

// The program's own help and version lines.
std::string MainHelp();
std::string VersionText();

// The first document of the package at `path` ("-": standard input); null
// with `error` set when it cannot be read or loaded.
std::shared_ptr<varnel::host::Document> OpenFirstDocument(const std::string& path,
                                                          std::string& error);

// "varnel CMD: message" on standard error; returns `code`.
int Fail(const char* command, int code, const std::string& message);

}  // namespace cli

#endif  // VARNEL_TOOLS_COMMANDS_H_
