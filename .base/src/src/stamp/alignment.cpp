/*
 * Turns alignment codes into the strings the engines compare. ImageEngine_Line lays out the empty
 * string of an unknown code like "Center".
 */
#include "stamp/alignment.h"

namespace varnel {

std::string HorizontalAlignName(int code) {
  switch (code) {
    case 0:
      return "Left";
    case 1:
      return "Right";
    case 2:
      return "Center";
    default:
      return std::string();
  }
}

std::string VerticalAlignName(int code) {
  switch (code) {
    case 0:
      return "Top";
    case 1:
      return "Bottom";
    case 2:
      return "Center";
    default:
      return std::string();
  }
}

}  // namespace varnel
