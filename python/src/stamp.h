#ifndef VARNEL_PYTHON_STAMP_H_
#define VARNEL_PYTHON_STAMP_H_

#include <pybind11/pybind11.h>

#include <string>

#include "varnel/varnel.h"

namespace vpy {

// Stamp text options with the CLI's defaults and names.
struct Stamp {
  std::string text;
  std::string font = "宋体";
  unsigned int fontSize = 12;
  int layout = 0;           // 0 straight, 1 round
  int horizontalAlign = 2;  // 0 left, 1 right, 2 centre
  int verticalAlign = 2;    // 0 top, 1 bottom, 2 centre
  unsigned int color = 0xFFFF0000u;
  float angle = 0;
  int offsetX = 0;
  int offsetY = 0;
  unsigned int widthPercent = 80;
  bool bold = false;
  bool italic = false;
  bool outside = false;

  varnel::RenderSealParam::TextParam ToTextParam() const;
};

void BindStamp(pybind11::module_& module);

}  // namespace vpy

#endif  // VARNEL_PYTHON_STAMP_H_
