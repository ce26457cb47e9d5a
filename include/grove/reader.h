// Readers: JSON text into a Value tree.
#ifndef GROVE_READER_H
#define GROVE_READER_H

#include <grove/value.h>

namespace Json {}  // namespace Json

#endif  // GROVE_READER_H
