#ifndef PRINTER_PRINTER_LANGUAGE_H
#define PRINTER_PRINTER_LANGUAGE_H
// The printer language in which a byte stream is read.

enum class PrinterLanguage {
  automatic,  // ESC/P until a command comes that only PCL has
  escp,
  pcl,
};

#endif
