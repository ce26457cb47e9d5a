// The exception classes and the two throwing functions every check goes through.
#include <grove/types.h>

#include <utility>

namespace Json {

// The message is taken by value and moved into msg_, so the pointer what() returns stays valid
// only as long as this exception object.
Exception::Exception(String msg) : msg_(std::move(msg)) {}
Exception::~Exception() noexcept = default;
const char* Exception::what() const noexcept { return msg_.c_str(); }

RuntimeError::RuntimeError(const String& msg) : Exception(msg) {}
LogicError::LogicError(const String& msg) : Exception(msg) {}

// Being a RuntimeError, this is also caught by handlers for that type, which must name this class
// to reach the code and position.
ParseLimitError::ParseLimitError(const String& msg, ReaderErrorCode code,
                                 const TextPosition& position)
    : RuntimeError(msg), code_(code), position_(position) {}
ParseLimitError::~ParseLimitError() noexcept = default;

void throwRuntimeError(const String& msg) { throw RuntimeError(msg); }
void throwLogicError(const String& msg) { throw LogicError(msg); }

}  // namespace Json
