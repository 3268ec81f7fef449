#ifndef VARNEL_PLATFORM_OFD_OFD_TEXTOBJECT_H_
#define VARNEL_PLATFORM_OFD_OFD_TEXTOBJECT_H_

#include <memory>

#include "ofd/ofd_contentparser.h"
#include "ofd/ofd_graphicunit.h"

// A <TextObject>: its font (the substitute when undeclared or unloadable),
// size and colours, and its TextCodes laid out glyph by glyph, CGTransform
// glyph indices drawn through the embedded font. Null when it has no size,
// no glyphs or no font can be had.
std::unique_ptr<OFD_GraphicUnit> OFD_ParseTextObject(const OFD_ParseContext& context,
                                                     const pugi::xml_node& node,
                                                     const OFD_Attrs& attrs,
                                                     const OFD_DrawState& inherited);

#endif  // VARNEL_PLATFORM_OFD_OFD_TEXTOBJECT_H_
