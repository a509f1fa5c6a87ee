// A text the program made, such as the picture's document, into a file of
// its own.
#pragma once

#include <string>

// Writes `text` to the file at `path`, whole or not at all. False, with the
// reason, when it cannot.
bool write_text_file(const std::string& path, const std::string& text, std::string& error);
