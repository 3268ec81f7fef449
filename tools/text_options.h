#ifndef VARNEL_TOOLS_TEXT_OPTIONS_H_
#define VARNEL_TOOLS_TEXT_OPTIONS_H_

#include <string>

#include "cli_args.h"
#include "varnel/varnel.h"

namespace cli {

// The stamp-text options, for a command's spec.
const OptionGroup& TextOptions();

// Fills `param` from the options (defaults where absent). False with `error`
// set for a malformed value.
bool ReadTextOptions(const Args& args, varnel::RenderSealParam::TextParam& param,
                     std::string& error);

// Registers --font-file, if given, under --font or else under the family
// that the file names (its file name without extension when it names none),
// which then becomes the font of `param`. False with `error` set when the
// file cannot be loaded.
bool RegisterTextFont(const Args& args, varnel::RenderSealParam::TextParam& param,
                      std::string& error);

}  // namespace cli

#endif  // VARNEL_TOOLS_TEXT_OPTIONS_H_
