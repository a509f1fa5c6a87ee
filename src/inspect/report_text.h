// Small text helpers of the reports: bytes of a part program or a file made
// printable, and numbers in fixed notation.
#pragma once

#include <string>
#include <string_view>

// Printable ASCII stays, every other byte becomes \xNN, so that cp866
// comments, control bytes and garbage cannot upset a terminal or an XML file.
std::string printable(std::string_view bytes);

// The bytes made printable, in double quotes.
std::string quoted_printable(std::string_view bytes);

// `value` with `decimals` decimals, as printf writes it; never "-0.00".
std::string fixed(double value, int decimals);
