#ifndef VARNEL_PLATFORM_CA_EXPORT_H_
#define VARNEL_PLATFORM_CA_EXPORT_H_

// The platform libraries are shared objects of their own; everything they
// offer the library and hosts carries this mark, the rest stays hidden.
#if defined(_WIN32)
#define CA_EXPORT __declspec(dllexport)
#else
#define CA_EXPORT __attribute__((visibility("default")))
#endif

#endif  // VARNEL_PLATFORM_CA_EXPORT_H_
