#ifndef VARNEL_PLATFORM_OFD_OFD_UNITCOMMON_H_
#define VARNEL_PLATFORM_OFD_OFD_UNITCOMMON_H_

#include "ofd/ofd_drawparam.h"
#include "ofd/ofd_graphicunit.h"
#include "ofd/ofd_xml.h"

class OFD_ResourceSet;

// Boundary, CTM, Alpha and Clips of a graphic unit's element.
void OFD_ReadUnitCommon(const pugi::xml_node& node, const OFD_Attrs& attrs, OFD_GraphicUnit& unit);
void OFD_ReadUnitCommon(const pugi::xml_node& node, OFD_GraphicUnit& unit);

// What the unit draws with: the inherited state, then its DrawParam, then
// its own attributes and colours.
OFD_DrawState OFD_UnitState(const OFD_ResourceSet& resources, const pugi::xml_node& node,
                            const OFD_Attrs& attrs, const OFD_DrawState& inherited);

#endif  // VARNEL_PLATFORM_OFD_OFD_UNITCOMMON_H_
