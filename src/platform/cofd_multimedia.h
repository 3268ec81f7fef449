#ifndef VARNEL_PLATFORM_COFD_MULTIMEDIA_H_
#define VARNEL_PLATFORM_COFD_MULTIMEDIA_H_

#include "ca_export.h"
#include "ca_object.h"
#include "cca_string.h"

class COFD_Document;

// What a resource belongs to.
class CA_EXPORT COFD_ResourceContainer {
 public:
  virtual ~COFD_ResourceContainer() = default;
  virtual COFD_Document* GetDocument() const = 0;
};

// A multimedia resource; for a seal medium the first location is the seal
// data (a signature's SignedValue) and the second the seal file when the
// signature names one. Either may be empty. The model gives them as part
// names from the package root ("/Doc_0/Signs/Sign_0/SignedValue.dat"), which
// COFD_Package::LoadRawStream reads for the container's document.
class CA_EXPORT COFD_MultiMedia : public CCA_Object {
 public:
  COFD_MultiMedia(COFD_ResourceContainer* container, const CCA_String& location,
                  const CCA_String& secondLocation)
      : container_(container), location_(location), second_location_(secondLocation) {}
  virtual ~COFD_MultiMedia() = default;

  COFD_ResourceContainer* GetResourceContainer() const { return container_; }
  const CCA_String& GetLocation() const { return location_; }
  const CCA_String& GetSecondLocation() const { return second_location_; }

 private:
  COFD_ResourceContainer* container_;  // owned by the document
  CCA_String location_;
  CCA_String second_location_;
};

#endif  // VARNEL_PLATFORM_COFD_MULTIMEDIA_H_
