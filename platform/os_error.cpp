#include "platform/os_error.h"

#include <cerrno>
#include <linux/lp.h>
#include <sys/stat.h>

#include "platform/failure.h"

int failure_code_for(int err, Access access) {
  using namespace failure_code;
  switch (err) {
    case ENOENT:
      // A missing file to read; for a file to create, a folder on its path is missing;
      // a device node that is missing is a device that is not there.
      if (access == Access::read) return file_not_found;
      if (access == Access::create) return path_not_found;
      return device_unavailable;
    case ENOTDIR: return path_not_found;
    case EACCES:
    case EPERM:
    case EROFS: return permission_denied;
    case ENOSPC:
      // The lp and usblp drivers report paper out as a full device.
      return access == Access::printer ? out_of_paper : disk_full;
    case EDQUOT:
    case EFBIG: return disk_full;
    case EMFILE:
    case ENFILE: return too_many_files;
    case ENAMETOOLONG:
    case EILSEQ: return bad_file_name;
    case EIO:
      // The printer drivers report off line and a printer fault as an input or output error.
      return access == Access::printer ? device_fault : device_io_error;
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case EPIPE: return device_unavailable;
    case EISDIR:
    // Symbolic links that lead round in a circle: the names are there, no file can be reached.
    case ELOOP: return path_file_access_error;
    case ETIMEDOUT: return device_timeout;
    case ENOMEM: return out_of_memory;
    default: return unlisted;
  }
}

int failure_code_for_open(int err, Access access, const std::string& path) {
  if (err == ENOENT && access == Access::read) {
    std::string::size_type slash = path.find_last_of('/');
    if (slash != std::string::npos) {
      std::string folder = slash == 0 ? "/" : path.substr(0, slash);
      struct stat st;
      if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return failure_code::path_not_found;
    }
  }
  return failure_code_for(err, access);
}

int failure_code_for_printer_status(int status) {
  if (status & LP_POUTPA) return failure_code::out_of_paper;
  if (!(status & LP_PSELECD)) return failure_code::device_fault;  // off line
  if (!(status & LP_PERRORP)) return failure_code::device_fault;  // the error line is active low
  return 0;
}

void raise_os_error(int err, Access access) { throw Failure{failure_code_for(err, access), err}; }

void raise_os_error(int err, bool reading) { raise_os_error(err, reading ? Access::read : Access::create); }
