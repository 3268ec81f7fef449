// varnel digest: a file's digest through CalcDigest and the reference plug-in.
#include "commands.h"

#include <climits>
#include <cstdio>

#include "base64.h"
#include "cli_args.h"
#include "platform/cca_binarybuf.h"
#include "platform/crf_referenceoesplugin.h"
#include "varnel/host_document.h"
#include "varnel/host_seal.h"
#include "varnel/varnel.h"

namespace cli {

// The false in the method entry is the repeatable default, spelt out because the choices come
// after it in the initializer. The choices list names, but the value is not checked against them,
// so an OID passes too.
const CommandSpec& DigestCommand() {
  static const CommandSpec spec = {
      "digest",
      "FILE --method NAME|OID [--base64]",
      "digest of a file through the seal plug-in",
      "Prints the digest of FILE's bytes in hexadecimal (or base64, as OFD's\n"
      "CheckValue holds it), computed by the reference seal plug-in through the\n"
      "library's CalcDigest.\n",
      {{"Options",
        {{"method", "NAME|OID",
          "SM3 (1.2.156.10197.1.401), SHA-256 (2.16.840.1.101.3.4.2.1),\n"
          "SHA-1 (1.3.14.3.2.26) or MD5 (1.2.840.113549.2.5); names in any case",
          false, {"SM3", "SHA-256", "SHA-1", "MD5"}},
         {"base64", "", "print base64 instead of hexadecimal"}}}},
      "",
      "  varnel digest doc.ofd --method SM3\n"
      "  varnel digest Document.xml --method 2.16.840.1.101.3.4.2.1 --base64\n"};
  return spec;
}

// Reads the whole file, hands it to CalcDigest with the reference plug-in, and prints the raw
// result as one line of text.
int RunDigest(const std::vector<std::string>& words) {
  const char* name = "digest";
  Args args;
  std::string error;
  if (!args.Parse(words, DigestCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one FILE");
  if (!args.Has("method")) return Fail(name, kExitUsage, "needs --method NAME|OID");
  const std::string& path = args.Positionals()[0];
  const std::string method = args.Get("method");
  std::vector<unsigned char> bytes;
  varnel::host::Error failure;
  if (!varnel::host::ReadInput(path, bytes, failure)) return Fail(name, kExitFailed, failure.message);
  // CalcDigest takes an unsigned int length. With 32 bits a file of 4294967296 bytes would be cast
  // to 0 and digested as if empty.
  if (bytes.size() > UINT_MAX) return Fail(name, kExitFailed, path + " is too large to digest");
  CCA_BinaryBuf digest;
  // data() of an empty vector may be null, so an empty file is passed as a pointer to this byte
  // with length 0.
  unsigned char empty = 0;
  int status = varnel::CalcDigest(bytes.empty() ? &empty : bytes.data(),
                                  static_cast<unsigned int>(bytes.size()), method.c_str(), &varnel::host::ReferencePlugin(),
                                  nullptr, digest);
  // The method name is judged by the plug-in call, after the file has been read, yet a wrong one
  // is still a usage error. This test must stay ahead of the general one below.
  if (status == CRF_OES_UNKNOWN_METHOD) {
    return Fail(name, kExitUsage, "unknown digest method '" + method + "'");
  }
  if (status != 0) return Fail(name, kExitFailed, "the digest of " + path + " failed");
  // The length is given explicitly because a digest is binary and may contain zero bytes, which
  // would end a C string.
  std::string raw(reinterpret_cast<const char*>(digest.GetBuffer()), digest.GetSize());
  std::printf("%s\n", (args.Has("base64") ? Base64(raw) : Hex(raw)).c_str());
  return kExitOk;
}

}  // namespace cli
