#ifndef VARNEL_HOST_FACTS_H_
#define VARNEL_HOST_FACTS_H_

// What a file is, as plain data: the facts `varnel info --json` prints and
// Python's Document.info() returns, one builder for both.

#include <string>
#include <vector>

#include "host_document.h"
#include "host_value.h"

namespace varnel {
namespace host {

// The facts of a file's bytes (`name` is its "file"), by kind:
//   raster:      kind "raster", format, width, height, bitsPerPixel
//   ofd:         kind "ofd", documentCount, documents (PackageFacts)
//   seal:        kind "seal", seal
//   signedValue: kind "signedValue", layout, version, signedAt, propertyInfo,
//                signatureAlgorithm, seal
//   pkcs7:       kind "pkcs7", contentType, certificates, signers,
//                digestAlgorithm, signatureAlgorithm, signedAttributes, detached
// What reading left out goes to `warnings`, one line each ("document 1:
// ...", "page 2: ..."). False with `error` set when the bytes are none of
// these or cannot be read.
VARNEL_EXPORT bool DescribeFile(const std::vector<unsigned char>& bytes, const std::string& name,
                                Value& facts, std::vector<std::string>& warnings, Error& error);

// An opened package: file, kind "ofd", documentCount, documents (null for
// one that does not load; else pageCount, pages (null for one that does not
// load; else width, height, seals (boundary, clip)), signatures
// (SignatureSummaryValue)).
VARNEL_EXPORT Value PackageFacts(const Package& package, std::vector<std::string>& warnings);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_FACTS_H_
