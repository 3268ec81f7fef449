/*
 * Translates path text into calls on a CCA_Path. The last command letter is kept between rounds so
 * that bare numbers repeat it, and `current` records whether a point has been set yet.
 */
#include "ofd/ofd_pathdata.h"

#include <cctype>

#include "ofd/ofd_numbers.h"

namespace {

int OperandCount(char command) {
  switch (command) {
    case 'S':
    case 'M':
    case 'L':
      return 2;
    case 'Q':
      return 4;
    case 'B':
      return 6;
    case 'A':
      return 7;
    case 'C':
    case 'Z':
      return 0;
    default:
      // Keeps an unknown letter apart from the close commands, which take 0 operands.
      return -1;
  }
}

// Steps over the letter only when it reports one. Case is ignored, so "m" acts as "M", and 'E' is
// left for the number reader to judge.
bool NextIsCommand(const char*& p, char& command) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ',') ++p;
  if (!*p) return false;
  char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  if (std::isalpha(static_cast<unsigned char>(*p)) && ch != 'E') {
    command = ch;
    ++p;
    return true;
  }
  return false;
}

}  // namespace

bool OFD_ParsePathData(const char* data, CCA_Path& path) {
  if (!data) return true;
  const char* p = data;
  char command = 0;
  bool current = false;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ',') ++p;
    if (!*p) return true;
    char next = 0;
    if (NextIsCommand(p, next)) {
      command = next;
      if (OperandCount(command) < 0) return false;
      if (OperandCount(command) == 0) {
        if (current) path.Close();
        continue;
      }
    } else if (command == 0 || OperandCount(command) == 0) {
      // Numbers need a command that takes operands, so text that starts with a number fails here,
      // and so does "Z 5 5".
      return false;
    }
    float v[7];
    int count = OperandCount(command);
    for (int i = 0; i < count; ++i) {
      // All operands are read before the path is touched, so a truncated command adds nothing. "M
      // 0 0 L 10 0 10 10" gives one move and two lines.
      if (!OFD_NextFloat(p, v[i])) return false;
    }
    switch (command) {
      case 'S':
      case 'M':
        // Repeated pairs after M each start a new sub-path; they do not turn into lines as in SVG.
        path.MoveTo(v[0], v[1]);
        break;
      case 'L':
        if (!current) path.MoveTo(v[0], v[1]);
        else path.LineTo(v[0], v[1]);
        break;
      case 'Q':
        if (!current) path.MoveTo(v[2], v[3]);
        else path.QuadTo(v[0], v[1], v[2], v[3]);
        break;
      case 'B':
        if (!current) path.MoveTo(v[4], v[5]);
        else path.CubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
      case 'A':
        if (!current) path.MoveTo(v[5], v[6]);
        else path.ArcTo(v[0], v[1], v[2], v[3] != 0, v[4] != 0, v[5], v[6]);
        break;
    }
    current = true;
  }
}
