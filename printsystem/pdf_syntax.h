#ifndef PRINTSYSTEM_PDF_SYNTAX_H
#define PRINTSYSTEM_PDF_SYNTAX_H
// The tokens of a PDF file as they are written: numbers, literal strings and hexadecimal codes.

#include <cstdint>
#include <string>
#include <string_view>

// Numbers are written to this many decimals, far finer than 0.001 point, and without
// trailing zeros.
inline constexpr int pdf_decimals = 5;

void append_pdf_number(std::string& out, double value, int decimals = pdf_decimals);
void append_pdf_integer(std::string& out, std::uint64_t value);
// A reference to an object: "N 0 R".
void append_pdf_reference(std::string& out, std::uint32_t object);
// Bytes as a literal string holds them, without its parentheses.
void append_pdf_literal(std::string& out, std::string_view bytes);
// A number as two or four hexadecimal digits.
void append_pdf_hex2(std::string& out, unsigned value);
void append_pdf_hex4(std::string& out, unsigned value);

#endif
