// The checked build (address and undefined-behaviour checkers) keeps the program's own
// asserts, whatever its build type.

#include <gtest/gtest.h>

#include "formdata/message_list.h"
#include "review/viewer.h"
#include "tests/support/scripted_platform.h"

#if defined(__SANITIZE_ADDRESS__)
#define BXQ_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BXQ_CHECKED_BUILD 1
#endif
#endif

#ifdef BXQ_CHECKED_BUILD
TEST(CheckedBuild, KeepsTheProgramsAsserts) {
  // A viewer asked for more lines than the list holds stops at once.
  MessageList list;
  ScriptedPlatform io;
  EXPECT_DEATH(show_messages(io, list, message_capacity + 1, ""), "line_count <= message_capacity");
}
#endif
