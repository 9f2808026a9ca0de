#include "platform/failure.h"

std::string_view error_text(int code) {
  switch (code) {
    case 4: return ":             OUT OF DATA";
    case 5: return ":   ILLEGAL FUNCTION CALL";
    case 7: return ":         OUT OF MEMORY";
    case 9: return ":     SUBSCRIPT OUT OF RANGE";
    case 11: return ":      DIVIDE BY ZERO";
    case 24: return ":        DEVICE TIMEOUT";
    case 25: return ":        DEVICE FAULT";
    case 27: return ":            OUT OF PAPER";
    case 52: return ":        BAD FILE NUMBER";
    case 53: return ":        FILE NOT FOUND";
    case 57: return ":        DEVICE I/O ERROR";
    case 61: return ":         DISK FULL";
    case 64: return ":         BAD FILE NAME";
    case 67: return ":        TOO MANY FILES";
    case 68: return ":     DEVICE UNAVAILABLE";
    case 70: return ":  PERMISSION DENIED, WRITE PROTECTED";
    case 71:
    case 72: return ":  DEVICE NOT READY OR INCORRECT";
    case 75: return ":  PATH/FILE ACCESS ERROR";
    case 76: return ":     PATH NOT FOUND";
    default: return ":            UNKNOWN ERROR";
  }
}
