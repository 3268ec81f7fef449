/*
 * Limits drawing to a page's area, clipping to the transformed rectangle instead when the device
 * does not take the area as a path.
 */
#include "platform/cofd_render.h"

#include "platform/cca_path.h"
#include "platform/cofd_page.h"

void OFD_ClipPageArea(ICA_Device* device, COFD_Page* page, const CCA_Matrix* matrix) {
  if (!device || !page || !matrix) return;
  CCA_GRect area = page->GetPageArea();
  CCA_Path path;
  path.AppendRect(area.left, area.top, area.Width(), area.Height());
  if (device->ClipPath(path, *matrix, CA_FILL_NONZERO)) return;
  matrix->TransformRect(area);
  device->ClipRect(area);
}
