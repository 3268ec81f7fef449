#ifndef VARNEL_VERSION_H_
#define VARNEL_VERSION_H_

// The version a host is built against; varnel::Version() (varnel.h) is the
// library it runs with. The build reads its version from here.
#define VARNEL_VERSION_MAJOR 0
#define VARNEL_VERSION_MINOR 1
#define VARNEL_VERSION_PATCH 0
#define VARNEL_VERSION_STRING "0.1.0"

#endif  // VARNEL_VERSION_H_
