#ifndef PRINT_PRINTER_COMMANDS_H
#define PRINT_PRINTER_COMMANDS_H
// The commands of a printer language in the byte stream a DOS program sends its printer,
// taken out whole, so that none of their bytes prints as text: the escape sequences of
// ESC/P (dot-matrix printers) with the data of their graphics, and those of PCL (laser
// printers) with their binary data, job control (PJL) lines and vector graphics (HP-GL/2).
// What is left are the text and the control bytes that a line printer's page takes.

#include <string>
#include <string_view>
#include <vector>

enum class PrinterLanguage {
  automatic,  // PCL when the first command is one of PCL's own (ESC E, ESC %, ESC & ...), else ESC/P
  escp,
  pcl,
};

struct PrinterText {
  std::string text;
  // Each command of ESC/P that is not known, as ESC and the byte that follows it (its
  // parameters, if it has any, then print as text); a known command that the stream cuts
  // short is left out up to the end.
  std::vector<std::string> unknown;
};

// The stream without its printer commands.
PrinterText strip_printer_commands(std::string_view stream, PrinterLanguage language);

#endif
