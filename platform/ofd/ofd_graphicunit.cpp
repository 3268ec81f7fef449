/*
 * Holds the units' destructors and the matrices that place a unit in its parent's space: the CTM,
 * then the shift to the Boundary's written corner.
 */
#include "ofd/ofd_graphicunit.h"

#include "platform/cofd_multimedia.h"
#include "platform/cofd_pageobject.h"

OFD_GraphicUnit::~OFD_GraphicUnit() = default;
OFD_PathUnit::~OFD_PathUnit() = default;
OFD_TextUnit::~OFD_TextUnit() = default;
OFD_ImageUnit::~OFD_ImageUnit() = default;
OFD_BlockUnit::OFD_BlockUnit() : OFD_GraphicUnit(OFD_UnitKind::kBlock) {}
OFD_BlockUnit::~OFD_BlockUnit() = default;

CCA_Matrix OFD_GraphicUnit::ToParent() const {
  CCA_Matrix m = ctm;
  m.Contact(OriginToParent());
  return m;
}

CCA_Matrix OFD_GraphicUnit::OriginToParent() const {
  return CCA_Matrix(1, 0, 0, 1, originX, originY);
}
