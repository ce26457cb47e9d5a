// The reader engine with the tree builder: one document into a caller's Value tree, for both
// readers and the document sequences.
#ifndef GROVE_SRC_READER_PARSER_H
#define GROVE_SRC_READER_PARSER_H

#include "reader/engine.h"
#include "reader/tree_builder.h"

namespace Json {
namespace detail {

/// The engine building trees over a byte range; `parse(begin, end, &root, collect)` and the
/// others are `BasicEngine`'s.
using ReaderEngine = BasicEngine<TreeBuilder, false>;

extern template class BasicEngine<TreeBuilder, false>;

}  // namespace detail
}  // namespace Json

#endif  // GROVE_SRC_READER_PARSER_H
