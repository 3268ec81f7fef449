#ifndef VARNEL_PLATFORM_DEVICE_PDF_RESOURCES_H_
#define VARNEL_PLATFORM_DEVICE_PDF_RESOURCES_H_

#include <vector>

// cairo lists a picture drawn twice on one page twice in the page's
// /XObject resources, a key repeated in one dictionary, which PDF checkers
// flag. Blanks the repeats (same length, so every offset stays) in the
// dictionaries outside streams.
void CA_BlankRepeatedPdfResources(std::vector<unsigned char>& pdf);

#endif  // VARNEL_PLATFORM_DEVICE_PDF_RESOURCES_H_
