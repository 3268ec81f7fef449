/*
 * Turns the parsed options into an opened document with its page numbers, then draws those pages
 * one by one. Open must succeed before Draw, which uses the document, options and timeout text
 * that Open stored. Open prints its own error line and sets the exit code, while Draw hands its
 * error text back to the caller.
 */
#include "document_run.h"

#include <cstdio>

#include "commands.h"
#include "trust_options.h"

namespace cli {

const OptionGroup& SealOptionGroup() {
  static const OptionGroup group = [] {
    OptionGroup seals = {
        "Seals",
        {{"no-seals", "", "leave the seal annotations out"},
         {"verify", "",
          "cross out the seals whose signature is not valid (and, with\n"
          "trust anchors, not trusted)"}}};
    // The trust options join the group here, so they appear under the same heading as --verify.
    for (const Option& option : TrustOptionList()) seals.options.push_back(option);
    return seals;
  }();
  return group;
}

const OptionGroup& LimitOptionGroup() {
  static const OptionGroup group = {
      "What cannot be read",
      {{"strict", "", "fail on anything left out instead (exit 1, no output)"},
       {"timeout", "S", "fail when a page takes more than S seconds"}}};
  return group;
}

std::string DrawError(const varnel::host::PageDrawing& drawing, const std::string& timeoutText) {
  switch (drawing.failure) {
    case varnel::host::DrawFailure::kLeftOut: return drawing.error.message + " (--strict)";
    case varnel::host::DrawFailure::kTimedOut:
      // Quotes the seconds as typed: given 2.50, the line says 2.50 and not a reformatted float.
      return "the page took more than " + timeoutText + " s to render (--timeout)";
    default: return drawing.error.message;
  }
}

bool DocumentRun::Open(const char* name, const Args& args, int& code) {
  std::string error;
  // Failures up to the timeout check are usage errors (2); from opening the document on they exit
  // with 1. The comma in the returns below drops Fail's result and returns false.
  code = kExitUsage;
  if (args.Positionals().size() != 1) return Fail(name, code, "needs one DOC.ofd"), false;
  PageList list;
  if (!ParsePageList(args.Has("pages") ? args.Get("pages") : "all", list, error)) {
    return Fail(name, code, "--pages " + error), false;
  }
  float timeout = 0;
  // Written as !(timeout > 0) so that NaN is refused along with 0 and negatives; the upper bound
  // stops infinity, while 1e6 itself passes.
  if (args.Has("timeout") &&
      (!ParseFloat(args.Get("timeout"), timeout) || !(timeout > 0) || timeout > 1e6f)) {
    return Fail(name, code, "--timeout needs a number of seconds above 0"), false;
  }
  options.timeoutSeconds = timeout;
  timeoutText = args.Get("timeout");
  options.strict = args.Has("strict");
  options.seals = !args.Has("no-seals");
  // With --no-seals there is nothing to cross out, so it overrides --verify.
  options.crossOutNotValid = options.seals && args.Has("verify");
  code = kExitFailed;
  document = OpenFirstDocument(args.Positionals()[0], error);
  if (!document) return Fail(name, code, error), false;
  if (!UntrustedSeals(args, *document, untrusted, error)) return Fail(name, code, error), false;
  // Points at this object's own set: a copied or moved DocumentRun would still refer to the
  // original's.
  options.crossOutSignedValues = &untrusted;
  for (const std::string& warning : document->Warnings()) {
    const std::string line = "document: " + warning;
    if (options.strict) return Fail(name, code, line + " (--strict)"), false;
    std::fprintf(stderr, "varnel %s: %s\n", name, line.c_str());
  }
  // Page numbers can be resolved only now, as the page count needs the loaded document.
  if (!list.Resolve(document->PageCount(), numbers, error)) {
    return Fail(name, code, error), false;
  }
  code = kExitOk;
  return true;
}

bool DocumentRun::Draw(const char* name, int number, const varnel::host::DeviceForPage& target,
                       std::string& error) {
  varnel::host::PageDrawing drawn =
      varnel::host::DrawPageOf(*document, number - 1, target, options);
  for (const std::string& line : drawn.warnings) {
    std::fprintf(stderr, "varnel %s: %s\n", name, line.c_str());
  }
  if (drawn.ok()) return true;
  error = DrawError(drawn, timeoutText);
  return false;
}

}  // namespace cli
