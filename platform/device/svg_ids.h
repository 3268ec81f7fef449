#ifndef VARNEL_PLATFORM_DEVICE_SVG_IDS_H_
#define VARNEL_PLATFORM_DEVICE_SVG_IDS_H_

#include <vector>

// cairo names an SVG file's pictures and surfaces after counters of the
// whole process, so the same page written twice in one process came out
// different. Numbers those ids (and the references to them) from 1 in the
// order they first appear.
void CA_RenumberSvgIds(std::vector<unsigned char>& svg);

#endif  // VARNEL_PLATFORM_DEVICE_SVG_IDS_H_
