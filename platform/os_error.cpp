#include "platform/os_error.h"

#include <cerrno>

#include "platform/failure.h"

namespace {
// Failures that fit none of the trap's kinds; shown as an unknown error.
constexpr int unlisted_failure = 99;
}

int failure_code_for(int err, bool reading) {
  using namespace failure_code;
  switch (err) {
    case ENOENT: return reading ? file_not_found : path_not_found;
    case ENOTDIR: return path_not_found;
    case EACCES:
    case EPERM:
    case EROFS: return permission_denied;
    case ENOSPC:
    case EDQUOT: return disk_full;
    case EMFILE:
    case ENFILE: return too_many_files;
    case ENAMETOOLONG:
    case EILSEQ: return bad_file_name;
    case EIO: return device_io_error;
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case EPIPE: return device_unavailable;
    case EISDIR: return path_file_access_error;
    case ETIMEDOUT: return device_timeout;
    case ENOMEM: return out_of_memory;
    default: return unlisted_failure;
  }
}

void raise_os_error(int err, bool reading) { throw Failure{failure_code_for(err, reading), err}; }
