#include "document_run.h"

#include <cstdio>

#include "commands.h"
#include "signature_reports.h"

namespace cli {

const OptionGroup& SealOptionGroup() {
  static const OptionGroup group = {
      "Seals",
      {{"no-seals", "", "leave the seal annotations out"},
       {"verify", "", "cross out the seals whose signature is not valid"}}};
  return group;
}

const OptionGroup& LimitOptionGroup() {
  static const OptionGroup group = {
      "What cannot be read",
      {{"strict", "", "fail on anything left out instead (exit 1, no output)"},
       {"timeout", "S", "fail when a page takes more than S seconds"}}};
  return group;
}

bool DocumentRun::Open(const char* name, const Args& args, int& code) {
  std::string error;
  code = kExitUsage;
  if (args.Positionals().size() != 1) return Fail(name, code, "needs one DOC.ofd"), false;
  PageList list;
  if (!ParsePageList(args.Has("pages") ? args.Get("pages") : "all", list, error)) {
    return Fail(name, code, "--pages " + error), false;
  }
  if (args.Has("timeout") && (!ParseFloat(args.Get("timeout"), options.timeout) ||
                              !(options.timeout > 0) || options.timeout > 1e6f)) {
    return Fail(name, code, "--timeout needs a number of seconds above 0"), false;
  }
  options.timeoutText = args.Get("timeout");
  options.strict = args.Has("strict");
  options.seals = !args.Has("no-seals");
  code = kExitFailed;
  if (!file.Open(args.Positionals()[0], error)) return Fail(name, code, error), false;
  document = file.LoadDocument(0, &error);
  if (!document) return Fail(name, code, error), false;
  for (const std::string& line : DocumentWarnings(*document)) {
    if (options.strict) return Fail(name, code, line + " (--strict)"), false;
    std::fprintf(stderr, "varnel %s: %s\n", name, line.c_str());
  }
  if (!list.Resolve(document->GetPageCount(), numbers, error)) {
    return Fail(name, code, error), false;
  }
  if (options.seals && args.Has("verify")) options.notValid = SignedValuesNotValid(document.get());
  seals.reset(new varnel::Varnel(document.get()));
  code = kExitOk;
  return true;
}

bool DocumentRun::Draw(const char* name, int number, const DeviceForPage& target,
                       std::string& error) {
  DrawnPage drawn = DrawPageWith(options, *document, *seals, plugin, number, target);
  for (const std::string& line : drawn.leftOut) {
    std::fprintf(stderr, "varnel %s: %s\n", name, line.c_str());
  }
  error = drawn.error;
  return drawn.error.empty() && drawn.drawn;
}

}  // namespace cli
