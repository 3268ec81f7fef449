/*
 * Holds the out-of-line definition of CCA_MutexObject's defaulted destructor.
 */
#include "platform/cca_mutex.h"

CCA_MutexObject::~CCA_MutexObject() = default;
