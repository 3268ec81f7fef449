#ifndef VARNEL_PLATFORM_OFD_OFD_XMLENCODING_H_
#define VARNEL_PLATFORM_OFD_OFD_XMLENCODING_H_

#include <string>
#include <vector>

// XML that is not a package part (an attachment) may declare another
// encoding than UTF-8; GBK and GB18030 are common in invoices. Bytes whose
// declaration names one the system converts are converted to UTF-8 and the
// declaration rewritten; UTF-8 and undeclared bytes, and UTF-16 (which the
// parser reads itself), stay as they are. False, with `error` set and
// `bytes` unchanged, for an encoding that cannot be converted or bytes that
// are not in it.
bool OFD_XmlToUtf8(std::vector<unsigned char>& bytes, std::string& error);

#endif  // VARNEL_PLATFORM_OFD_OFD_XMLENCODING_H_
