#ifndef TESTS_SUPPORT_FAILURE_CODE_OF_H
#define TESTS_SUPPORT_FAILURE_CODE_OF_H
// The code of the error trap that an operation raised, or 0 when it returned.

#include "platform/failure.h"

int failure_code_of(auto&& operation) {
  try {
    operation();
  } catch (const Failure& f) {
    return f.code;
  }
  return 0;
}

#endif
