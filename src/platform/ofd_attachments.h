#ifndef VARNEL_PLATFORM_OFD_ATTACHMENTS_H_
#define VARNEL_PLATFORM_OFD_ATTACHMENTS_H_

// The files a document carries beside its pages (Attachments.xml), for
// hosts that read documents as data.

#include <string>
#include <vector>

#include "ca_export.h"

class COFD_Document;

struct OFD_Attachment {
  std::string id;
  std::string name;
  std::string format;        // as written ("xml"); "" when absent
  std::string creationDate;  // as written, white space trimmed
  // The Size attribute as written: kilobytes by the format, though producers
  // round it their own way; `size` is what is stored.
  std::string declaredSize;
  bool visible = true;  // Visible, true when absent
  std::string usage;    // Usage, "" when absent
  // The part from the package root ("/Doc_0/Attachs/original_invoice.xml");
  // "" when FileLoc names none that exists.
  std::string part;
  // Bytes of the part as the package declares them (OFD_ReadAttachment
  // fails on a part that does not hold to it); -1 when there is no part.
  long long size = -1;
  std::string problem;  // why there is no part; "" when there is
};

// Every attachment the document lists, in order. A document without
// attachments gives none. False, with `error` set and `attachments`
// unchanged, when the document is null or not loaded, or its list is named
// but missing or not well-formed.
CA_EXPORT bool OFD_GetAttachments(const COFD_Document* document,
                                  std::vector<OFD_Attachment>& attachments, std::string& error);

// The bytes of an attachment's part, as stored, within the package's limits
// on a part. False, with `error` set and `bytes` unchanged, when it cannot be
// read.
CA_EXPORT bool OFD_ReadAttachment(const COFD_Document* document, const OFD_Attachment& attachment,
                                  std::vector<unsigned char>& bytes, std::string& error);

#endif  // VARNEL_PLATFORM_OFD_ATTACHMENTS_H_
