#ifndef DEVICES_DEVICE_LINE_H
#define DEVICES_DEVICE_LINE_H
// Settings of the device nodes behind the DOS device names: printers of the lp and usblp
// drivers, and serial lines.

#include <sys/stat.h>

// Whether an opened node is a printer of the lp (parallel) or usblp (USB) driver.
bool is_printer_node(const struct stat& st);
// Asks a printer driver to report paper out, off line and faults as errors instead of
// retrying for ever. Printers that do not take the request are left as they are.
void ask_printer_to_report_errors(int fd);
// The code the printer's status shows (27 paper out, 25 off line or fault), or 0 when the
// status shows no fault or the driver does not answer.
int printer_status_failure(int fd);
// Sets a terminal line to raw 9600 baud, 8 data bits, no parity, 1 stop bit, no flow
// control, modem lines ignored. Raises the code of a failure.
void set_serial_line(int fd);
// Waits until a terminal line has sent what it holds, up to `seconds`; false when the time ran out.
bool drain_serial_line(int fd, double seconds);

#endif
