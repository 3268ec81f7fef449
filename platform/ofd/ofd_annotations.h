#ifndef VARNEL_PLATFORM_OFD_OFD_ANNOTATIONS_H_
#define VARNEL_PLATFORM_OFD_OFD_ANNOTATIONS_H_

#include <string>
#include <unordered_map>
#include <vector>

#include "ofd/cofd_package_impl.h"

// Annotations.xml: the annotation parts of each page, by page ID. FileLoc is
// resolved against the index's folder (then the root).
// False, with `error` set when given, for an index that cannot be read.
bool OFD_ReadAnnotationIndex(const COFD_Package::Impl& package, const std::string& part,
                             std::unordered_map<unsigned, std::vector<std::string>>& byPage,
                             std::string* error = nullptr);

#endif  // VARNEL_PLATFORM_OFD_OFD_ANNOTATIONS_H_
