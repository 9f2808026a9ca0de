#include "platform/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/failure.h"

TEST(PrinterStatus, PaperOutOffLineAndFault) {
  // Status bytes as the lp and usblp drivers report them: paper out 0x20, selected 0x10,
  // error line 0x08 (active low).
  constexpr int selected = 0x10, no_error = 0x08, paper_out = 0x20;
  EXPECT_EQ(failure_code_for_printer_status(selected | no_error), 0);
  EXPECT_EQ(failure_code_for_printer_status(selected | no_error | paper_out), failure_code::out_of_paper);
  EXPECT_EQ(failure_code_for_printer_status(no_error), failure_code::device_fault);
  EXPECT_EQ(failure_code_for_printer_status(selected), failure_code::device_fault);
  // Without a status, the drivers' own reports: paper out as a full device, a fault as an I/O error.
  EXPECT_EQ(failure_code_for(ENOSPC, Access::printer), failure_code::out_of_paper);
  EXPECT_EQ(failure_code_for(ENOSPC, Access::create), failure_code::disk_full);
  EXPECT_EQ(failure_code_for(EIO, Access::printer), failure_code::device_fault);
  EXPECT_EQ(failure_code_for(EIO, Access::create), failure_code::device_io_error);
}
