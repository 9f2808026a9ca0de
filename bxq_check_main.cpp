// bxq-check: runs the checks of the saved bill form over files, without a screen.

#include <cstdio>

int main() {
  std::fputs("usage: bxq-check [--warning-level HOURS] [--today MM-DD-YYYY] FILE...\n", stderr);
  return 64;
}
