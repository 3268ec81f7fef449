/*
 * Compares family names byte by byte, folding only A to Z whatever the locale.
 */
#include "font/family_name.h"

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameFamilyName(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    if (FoldAscii(*a) != FoldAscii(*b)) return false;
  }
  // Both must end together: "Sim" is not "SimHei".
  return *a == *b;
}
