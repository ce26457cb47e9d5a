// The reader engine compiled once with the tree builder, for every reader that builds trees.
#include "reader/parser.h"

namespace Json {
namespace detail {

template class BasicEngine<TreeBuilder, false>;

}  // namespace detail
}  // namespace Json
