#ifndef VARNEL_PLATFORM_FONT_FAMILY_NAME_H_
#define VARNEL_PLATFORM_FONT_FAMILY_NAME_H_

// Family names are UTF-8 and equal when they differ at most in the case of
// ASCII letters ("SimHei" = "simhei"); other characters compare exactly.
bool SameFamilyName(const char* a, const char* b);

#endif  // VARNEL_PLATFORM_FONT_FAMILY_NAME_H_
