/*
 * Orders, intersects and joins float rectangles in place.
 */
#include "platform/cca_geometry.h"

#include <algorithm>

void CCA_GRect::Normalize() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

// (0, 0, 10, 10) with (5, 5, 20, 20) gives (5, 5, 10, 10); an empty overlap becomes the default
// rectangle.
void CCA_GRect::Intersect(const CCA_GRect& other) {
  CCA_GRect result(std::max(left, other.left), std::max(top, other.top),
                   std::min(right, other.right), std::min(bottom, other.bottom));
  *this = result.IsRectEmpty() ? CCA_GRect() : result;
}

// Empty rectangles are skipped so their coordinates cannot stretch the result.
void CCA_GRect::Union(const CCA_GRect& other) {
  if (other.IsRectEmpty()) return;
  if (IsRectEmpty()) {
    *this = other;
    return;
  }
  left = std::min(left, other.left);
  top = std::min(top, other.top);
  right = std::max(right, other.right);
  bottom = std::max(bottom, other.bottom);
}
