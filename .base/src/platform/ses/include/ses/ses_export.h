#ifndef VARNEL_PLATFORM_SES_SES_EXPORT_H_
#define VARNEL_PLATFORM_SES_SES_EXPORT_H_

// The seal-structure libraries build with hidden visibility; what their
// headers declare is exported with this.
#define SES_EXPORT __attribute__((visibility("default")))

#endif  // VARNEL_PLATFORM_SES_SES_EXPORT_H_
