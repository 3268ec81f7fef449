#ifndef VARNEL_HOST_H_
#define VARNEL_HOST_H_

// The whole host layer (libvarnel_host): see host_document.h first.

#include "host_convert.h"
#include "host_document.h"
#include "host_document_data.h"
#include "host_draw.h"
#include "host_facts.h"
#include "host_seal.h"
#include "host_signatures.h"
#include "host_trust.h"
#include "host_value.h"

#endif  // VARNEL_HOST_H_
