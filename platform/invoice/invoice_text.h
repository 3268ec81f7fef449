#ifndef VARNEL_PLATFORM_INVOICE_INVOICE_TEXT_H_
#define VARNEL_PLATFORM_INVOICE_INVOICE_TEXT_H_

#include <string>

#include "platform/ca_export.h"

// Invoice text as compared: white space (ASCII, U+00A0, U+3000) removed,
// full-width ASCII forms made ASCII, the currency signs U+00A5 and U+FFE5
// removed. Bytes that are not UTF-8 are kept as they are.
CA_EXPORT std::string INVOICE_Normalise(const std::string& text);

#endif  // VARNEL_PLATFORM_INVOICE_INVOICE_TEXT_H_
