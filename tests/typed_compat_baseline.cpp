// The existing calls compiled without grove/convert.h, for typed_compat_test to compare with.
#define GROVE_EXISTING_CALLS existingCallsWithoutConversions
#include "existing_calls.h"
