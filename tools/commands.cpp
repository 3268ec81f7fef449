/*
 * Holds the table of commands and the helpers that the dispatcher and the commands share.
 * RunCommandLine finds a row through FindCommand and calls its functions, while MainHelp walks the
 * same table, so one new row makes a command both runnable and listed. Errors go through Fail,
 * which prints the line and hands the exit code back for the caller to return.
 */
#include "commands.h"

#include <cstdio>

namespace cli {

const std::vector<Command>& Commands() {
  // Built on the first call and const from then on, so the pointers FindCommand gives out stay
  // valid. Row order is the order in the help.
  static const std::vector<Command> commands = {
      {SealCommand, RunSeal}, {DecodeCommand, RunDecode}, {PageCommand, RunPage},
      {ConvertCommand, RunConvert}, {TextCommand, RunText},
      {InfoCommand, RunInfo}, {RectsCommand, RunRects},   {VerifyCommand, RunVerify},
      {DigestCommand, RunDigest}, {AttachmentsCommand, RunAttachments},
      {TagsCommand, RunTags},     {InvoiceCommand, RunInvoice},
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands()) {
    // The match is exact and case-sensitive; RunCommandLine turns null into a usage error.
    if (command.spec().name == name) return &command;
  }
  return nullptr;
}

std::string MainHelp() {
  std::string text =
      "Usage: varnel COMMAND [ARGS]\n"
      "       varnel --help | --version\n"
      "\n"
      "Draws electronic seals of OFD documents: seal pictures with effects and\n"
      "stamp text, pages with their seals, and what files and signatures hold.\n"
      "\n"
      "Commands:\n";
  for (const Command& command : Commands()) {
    const CommandSpec& spec = command.spec();
    std::string head = "  " + spec.name;
    // Pads the head to 12 characters: a four-letter name makes a head of 6 and gets 6 spaces. A
    // head of 12 or more gets one space, as the unsigned subtraction would wrap for a longer one.
    text += head + std::string(head.size() < 12 ? 12 - head.size() : 1, ' ') + spec.summary + "\n";
  }
  text +=
      "\n"
      "Seal data (INPUT) is a PNG, JPEG, GIF, BMP, TIFF or JBIG2 picture, an OFD\n"
      "seal package, or a seal file or signed value (2014 or 2020 layout) whose\n"
      "seal picture is one of these. A FILE or INPUT of '-' is standard input;\n"
      "-o - writes standard output. Pictures are written as PNG: OUT must end in .png.\n"
      "'varnel COMMAND --help' tells more.\n"
      "\n"
      "Exit status: 0 done, 1 failed (one line on standard error), 2 usage error;\n"
      "verify also 3 (a signature is not valid) and 4 (all are valid, one is not\n"
      "trusted by the anchors given).\n"
      "\n"
      "Examples:\n"
      "    varnel seal seal.png -o out.png --text \"合同专用章\" --layout round\n"
      "    varnel page doc.ofd --verify -o page1.png\n"
      "    varnel verify doc.ofd --json\n";
  return text;
}

std::string VersionText() { return std::string("varnel ") + VARNEL_VERSION + "\n"; }

std::shared_ptr<varnel::host::Document> OpenFirstDocument(const std::string& path,
                                                          std::string& error) {
  varnel::host::Error failure;
  std::shared_ptr<varnel::host::Package> package = varnel::host::Package::Open(path, failure);
  std::shared_ptr<varnel::host::Document> document =
      package ? package->LoadDocument(0, failure) : nullptr;
  // Loading is skipped when the package did not open, so the message comes from the step that
  // failed.
  if (!document) error = failure.message;
  return document;
}

int Fail(const char* command, int code, const std::string& message) {
  std::fprintf(stderr, "varnel %s: %s\n", command, message.c_str());
  return code;
}

}  // namespace cli
