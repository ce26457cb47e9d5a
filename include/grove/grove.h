// grove: the whole public interface in one include.
#ifndef GROVE_GROVE_H
#define GROVE_GROVE_H

#include <grove/convert.h>
#include <grove/patch.h>
#include <grove/reader.h>
#include <grove/text_editor.h>
#include <grove/types.h>
#include <grove/value.h>
#include <grove/writer.h>

#endif  // GROVE_GROVE_H
