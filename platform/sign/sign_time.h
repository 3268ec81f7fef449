#ifndef VARNEL_PLATFORM_SIGN_SIGN_TIME_H_
#define VARNEL_PLATFORM_SIGN_SIGN_TIME_H_

#include <cstdint>
#include <string>

// A signing time as producers write it: GeneralizedTime ("20260315083000Z",
// also without the zone), UTCTime when `utcTime`, or "2026-03-15 08:30:00"
// and "2026-03-15T08:30:00Z". A time without a zone is taken as UTC for
// comparisons, and its ISO text carries no "Z".
struct SIGN_Time {
  std::int64_t seconds = 0;  // since 1970-01-01T00:00:00Z
  std::string iso;           // "2026-03-15T08:30:00Z"
};

bool SIGN_ParseTime(const std::string& text, bool utcTime, SIGN_Time& time);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_TIME_H_
