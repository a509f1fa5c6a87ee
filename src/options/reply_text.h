// Values of a command line that stand for the dialogue's replies, read by
// the dialogue's own rules, so that an option takes exactly what could have
// been typed, as the same number.
#pragma once

#include <string_view>

// One word as the dialogue takes a reply: not empty, no white space in it.
bool is_one_reply_word(std::string_view text);

// A coordinate exactly as the dialogue reads a typed one, and nothing else:
// the whole text must be the number. `value` is unchanged unless it is.
bool read_reply_coordinate(std::string_view text, float& value);

// X,Y,Z: three such coordinates, with a comma, blanks, or a comma among
// blanks between them (1.5,2,3; 1.5, 2, 3; 1.5 2 3), none before or after.
// The point is unchanged unless all three are read.
bool read_start_point(std::string_view text, float& x, float& y, float& z);

// X,Y,Z of a point written down (a FROM of a file) read as the dialogue
// would have read it typed, except that a number beyond single precision,
// which the dialogue refuses, stands as the infinity it rounds to: no
// conversion wrote such a FROM, and a check shows the file parting there.
bool read_written_start_point(std::string_view text, float& x, float& y, float& z);

// A controller as the menu names it (H33, H55, in either case) or as the
// dialogue takes it (1, 2): `controller` is set to its code unless it is none.
bool read_controller_reply(std::string_view text, int& controller);
