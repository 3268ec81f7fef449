/*
 * Formats a byte count by dividing by 1024 until the value is below 1024 or the units run out,
 * then rounding to tenths: 1536 becomes 1.5, then 15 tenths, and "1.5 KiB".
 */
#include "ofd/ofd_sizes.h"

#include <cstdio>

std::string OFD_FormatBytes(long long bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  double value = static_cast<double>(bytes) / 1024;
  int unit = 0;
  while (value >= 1024 && unit < 5) {
    value /= 1024;
    ++unit;
  }
  // Rounded to one decimal; ".0" is left out.
  long long tenths = static_cast<long long>(value * 10 + 0.5);
  char text[48];
  // 3000 tenths print as "300", 45 as "4.5".
  if (tenths % 10 == 0) {
    std::snprintf(text, sizeof text, "%lld %s", tenths / 10, units[unit]);
  } else {
    std::snprintf(text, sizeof text, "%lld.%lld %s", tenths / 10, tenths % 10, units[unit]);
  }
  return text;
}
