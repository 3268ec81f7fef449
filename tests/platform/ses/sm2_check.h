#ifndef VARNEL_TESTS_PLATFORM_SES_SM2_CHECK_H_
#define VARNEL_TESTS_PLATFORM_SES_SM2_CHECK_H_

#include "ses/der.h"

namespace sm2check {

// SM2 with SM3 and the ID 1234567812345678 over `message`, with the key of
// the DER certificate `certificate`; `signature` is DER {r, s} (r or s may
// be stored "negative") or 64 raw bytes r||s. Only for tests: it tells
// whether the spans the model exposes are the signed ones.
bool Verify(ses::Bytes certificate, ses::Bytes message, ses::Bytes signature);

}  // namespace sm2check

#endif  // VARNEL_TESTS_PLATFORM_SES_SM2_CHECK_H_
