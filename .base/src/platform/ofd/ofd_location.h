#ifndef VARNEL_PLATFORM_OFD_OFD_LOCATION_H_
#define VARNEL_PLATFORM_OFD_OFD_LOCATION_H_

#include <string>

#include "platform/ca_export.h"

// Part names inside a package: '/'-separated, no leading '/', no "." or ".."
// segments ("Doc_0/Pages/Page_0/Content.xml"). Folders end with '/'; the
// package root is "".

// Resolves `location` against `folder`, or from the root when it starts with
// '/'. Backslashes count as '/'. False (and `part` unchanged) for an empty
// location, one that would climb above the root, names a URL scheme or a
// drive ("http:", "file:", "C:"), or is a network path ("//host").
CA_EXPORT bool OFD_ResolveLocation(const std::string& folder, const std::string& location,
                                   std::string& part);

// "Doc_0/" for "Doc_0/Document.xml"; "" for a part at the root.
CA_EXPORT std::string OFD_FolderOf(const std::string& part);

#endif  // VARNEL_PLATFORM_OFD_OFD_LOCATION_H_
