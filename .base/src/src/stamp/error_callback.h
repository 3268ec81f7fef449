#ifndef VARNEL_STAMP_ERROR_CALLBACK_H_
#define VARNEL_STAMP_ERROR_CALLBACK_H_

#include <string>

namespace varnel {

// Receives the stamp engines' reports: code 0 with "Font Load Error" or
// "Draw Line Error". The message lives only for the call. Null: no reports.
typedef void (*ErrorCallback)(int code, const std::string& message);

}  // namespace varnel

#endif  // VARNEL_STAMP_ERROR_CALLBACK_H_
