/*
 * Turns UTCTime and GeneralizedTime text into a calendar time in UTC, and that into Unix seconds
 * or ISO 8601 text. The parser walks the string with one index, checks the ranges, and only then
 * applies a zone offset by going through a day count and back. DaysFromCivil and CivilFromDays are
 * inverses and must keep the same epoch shift.
 */
#include "ses/der.h"

#include <cstdio>

namespace ses {

namespace {

// Leaves `value` alone on failure, which the optional seconds in DerParseTime rely on.
bool Digits(const std::string& text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  value = v;
  return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years start in March here, so that the leap day falls last: January and February count to the
  // previous year, and 2020-02-29 becomes day 365 (from 0) of year 2019.
  y -= m <= 2;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  // Leap days are taken out first so that the division cannot reach year 400: the last day of an
  // era, 146096, gives 145999 / 365 = 399.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

}  // namespace

std::int64_t DerTime::ToUnixSeconds() const {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

std::string DerTime::ToIso8601() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month, day, hour, minute,
                second);
  return text;
}

bool DerParseTime(const std::string& text, bool utc, DerTime& time) {
  DerTime t;
  std::size_t at = 0;
  if (utc) {
    int yy = 0;
    if (!Digits(text, 0, 2, yy)) return false;
    t.year = yy < 50 ? 2000 + yy : 1900 + yy;
    at = 2;
  } else {
    if (!Digits(text, 0, 4, t.year)) return false;
    at = 4;
  }
  if (!Digits(text, at, 2, t.month) || !Digits(text, at + 2, 2, t.day) ||
      !Digits(text, at + 4, 2, t.hour) || !Digits(text, at + 6, 2, t.minute)) {
    return false;
  }
  at += 8;
  // Seconds may be missing: in "2004220218Z" the index stands on the Z, so `second` stays 0.
  if (Digits(text, at, 2, t.second)) at += 2;
  if (!utc && at < text.size() && (text[at] == '.' || text[at] == ',')) {
    ++at;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
    if (digits == 0) return false;
  }
  int offsetMinutes = 0;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int hh = 0, mm = 0;
    if (!Digits(text, at + 1, 2, hh) || !Digits(text, at + 3, 2, mm) || hh > 23 || mm > 59) {
      return false;
    }
    offsetMinutes = (hh * 60 + mm) * (text[at] == '-' ? -1 : 1);
    at += 5;
  } else if (utc) {
    return false;  // UTCTime always names its zone
  }
  if (at != text.size()) return false;
  // The month is tested before DaysInMonth uses it as an index. Second 60 is let through for leap
  // seconds.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 60) {
    return false;
  }
  if (offsetMinutes != 0) {
    // A plus offset means local time is ahead of UTC, so it is subtracted: 10:18:07+0800 becomes
    // 02:18:07.
    std::int64_t seconds = t.ToUnixSeconds() - std::int64_t(offsetMinutes) * 60;
    // Rounds down before 1970 too: -1 second gives day -1 and a rest of 86399, which is 23:59:59
    // on 1969-12-31.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    std::int64_t rest = seconds - days * 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
  }
  time = t;
  return true;
}

bool DerToTime(const DerElement& element, DerTime& time) {
  std::string text;
  if (!DerToTimeText(element, text)) return false;
  return DerParseTime(text, element.Is(der_tag::kUtcTime), time);
}

}  // namespace ses
