// The exception classes: catchable through every base, with the exact message.
#include <grove/types.h>

#include <stdexcept>

#include "test_support.h"

namespace {

TEST(Errors, RuntimeAndLogicErrorsAreCaughtThroughEveryBase) {
  try {
    Json::throwRuntimeError("runtime text");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "runtime text");
    // The pointer form of dynamic_cast gives null on a mismatch, so a wrong dynamic type fails the
    // expectation instead of throwing std::bad_cast.
    EXPECT_NE(dynamic_cast<const Json::RuntimeError*>(&e), nullptr);
    EXPECT_NE(dynamic_cast<const Json::Exception*>(&e), nullptr);
  }
  try {
    // Here the handler itself proves the Json::Exception base, since an unrelated type would pass
    // it by; only the concrete class still needs a cast.
    Json::throwLogicError("logic text");
  } catch (const Json::Exception& e) {
    EXPECT_STREQ(e.what(), "logic text");
    EXPECT_NE(dynamic_cast<const Json::LogicError*>(&e), nullptr);
  }
  EXPECT_THROW_MSG(Json::throwLogicError("exact"), Json::LogicError, "exact");
  EXPECT_THROW_MSG(Json::throwRuntimeError("exact"), Json::RuntimeError, "exact");
}

}  // namespace
