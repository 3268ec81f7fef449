#ifndef VARNEL_PLATFORM_OFD_OFD_SIZES_H_
#define VARNEL_PLATFORM_OFD_OFD_SIZES_H_

#include <string>

// A byte count for a message: "512 bytes", "300 KiB", "4.5 GiB" (one decimal
// where the value is not whole, binary units).
std::string OFD_FormatBytes(long long bytes);

#endif  // VARNEL_PLATFORM_OFD_OFD_SIZES_H_
