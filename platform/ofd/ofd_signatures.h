#ifndef VARNEL_PLATFORM_OFD_OFD_SIGNATURES_H_
#define VARNEL_PLATFORM_OFD_OFD_SIGNATURES_H_

#include <string>
#include <vector>

#include "ofd/cofd_document_impl.h"

// Reads Signatures.xml and each Signature.xml it names: one entry per
// StampAnnot of every signature but those of type Sign (compared without
// regard to case; the type when absent is Seal). A signature whose file or
// SignedValue is missing is skipped, and said so: a missing signature file
// in `warnings`, a missing SignedValue as the `problem` of its seals. BaseLoc is
// resolved against the folder of Signatures.xml and SignedValue / Seal
// against that of Signature.xml, then from the document folder and the root,
// where sloppy producers meant them.
void OFD_ReadSignatures(const COFD_Package::Impl& package, const std::string& signaturesPart,
                        const std::string& docFolder, std::vector<OFD_SignatureSeal>& seals,
                        std::vector<std::string>& warnings);

#endif  // VARNEL_PLATFORM_OFD_OFD_SIGNATURES_H_
