#ifndef VARNEL_PLATFORM_OFD_OFD_GRAPHICUNIT_H_
#define VARNEL_PLATFORM_OFD_OFD_GRAPHICUNIT_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "ofd/ofd_shading.h"
#include "ofd/ofd_textcode.h"
#include "platform/ca_export.h"
#include "platform/ca_object.h"
#include "platform/cca_geometry.h"
#include "platform/cca_matrix.h"
#include "platform/cca_path.h"
#include "platform/cofd_multimedia.h"

class CCA_Dib;
class CCA_Font;
class COFD_MultiMedia;
class COFD_PageBlock;

// The parsed drawing of a page: what the renderer walks. Coordinates are
// millimetres. A unit's Boundary "x y w h" places its origin at the written
// (x, y) in the parent's space; its CTM maps its own space into that
// origin's space. A negative width or height spans from the origin back
// (producers right-align amounts so), so the origin is then the right or
// bottom edge of the area.
enum class OFD_UnitKind { kPath, kText, kImage, kBlock };

// One <Clip>: the union of its areas, in the unit's boundary-origin space
// (areas marked TransFlag already went through the unit's CTM).
// Several clips of one unit intersect.
struct OFD_Clip {
  CCA_Path path;  // already through the areas' CTMs
  CA_FillRule rule = CA_FILL_NONZERO;
};

struct CA_EXPORT OFD_GraphicUnit : public CCA_Object {
  explicit OFD_GraphicUnit(OFD_UnitKind k) : kind(k) {}
  virtual ~OFD_GraphicUnit();
  OFD_GraphicUnit(const OFD_GraphicUnit&) = delete;
  OFD_GraphicUnit& operator=(const OFD_GraphicUnit&) = delete;

  const OFD_UnitKind kind;
  unsigned id = 0;  // the object's ID; 0 when it has none
  CCA_GRect boundary;  // the area, normalised
  float originX = 0;   // the Boundary's written x, y: a corner of `boundary`
  float originY = 0;
  CCA_Matrix ctm;
  float alpha = 1;  // 0..1
  std::vector<OFD_Clip> clips;

  // Own space to the parent's space.
  CCA_Matrix ToParent() const;
  // The origin's space (where clips lie) to the parent's space.
  CCA_Matrix OriginToParent() const;
};

struct CA_EXPORT OFD_PathUnit : public OFD_GraphicUnit {
  OFD_PathUnit() : OFD_GraphicUnit(OFD_UnitKind::kPath) {}
  ~OFD_PathUnit() override;
  CCA_Path path;
  bool fill = false;
  bool stroke = true;
  CA_FillRule rule = CA_FILL_NONZERO;
  uint32_t fillColor = 0xFF000000u;
  uint32_t strokeColor = 0xFF000000u;
  OFD_Shading fillShading;  // drawn instead of fillColor when set
  CA_StrokeStyle style;
};

struct CA_EXPORT OFD_TextUnit : public OFD_GraphicUnit {
  OFD_TextUnit() : OFD_GraphicUnit(OFD_UnitKind::kText) {}
  ~OFD_TextUnit() override;
  CCA_Font* font = nullptr;  // owned by the document's font cache
  float size = 0;            // em size in the unit's space
  float hScale = 1;
  // CharDirection: each glyph turned about its origin, clockwise degrees.
  int charDirection = 0;
  bool fill = true;
  bool stroke = false;
  uint32_t fillColor = 0xFF000000u;
  uint32_t strokeColor = 0xFF000000u;
  std::vector<OFD_Glyph> glyphs;
};

// An image fills the unit square of its own space (its CTM gives the size).
struct CA_EXPORT OFD_ImageUnit : public OFD_GraphicUnit {
  OFD_ImageUnit() : OFD_GraphicUnit(OFD_UnitKind::kImage) {}
  ~OFD_ImageUnit() override;
  const CCA_Dib* bitmap = nullptr;  // owned by the document's image cache
  // A seal picture to ask the renderer's parser for; owned by this unit.
  std::unique_ptr<COFD_MultiMedia> sealMedia;
  // Seal and annotation pictures are ink on paper: drawn multiplied.
  bool multiply = false;
};

// A PageBlock, a layer, or a composite unit's content.
struct CA_EXPORT OFD_BlockUnit : public OFD_GraphicUnit {
  OFD_BlockUnit();
  ~OFD_BlockUnit() override;
  std::unique_ptr<COFD_PageBlock> block;
};

#endif  // VARNEL_PLATFORM_OFD_OFD_GRAPHICUNIT_H_
