#ifndef TESTS_SUPPORT_WITHOUT_PRIVILEGES_H
#define TESTS_SUPPORT_WITHOUT_PRIVILEGES_H
// Permission tests that mean the same for root (as the tests run in CI) as for any user.

#include <functional>

// Drops every capability of the calling process, among them those that let root read and
// write any file whatever its permission bits; true when done. For a child process only.
bool drop_file_capabilities();

// Runs `body` in a child process without capabilities and gives its result (0 to 253), or
// 254 when it threw or gave another number, without_privileges_failed when the capabilities
// could not be dropped, and -1 when the child ended by a signal.
int run_without_privileges(const std::function<int()>& body);
constexpr int without_privileges_failed = 255;

#endif
