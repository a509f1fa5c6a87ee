// The converter's Russian texts as it writes them: code page 866 bytes,
// built from UTF-8 in the tests' own source.
#pragma once

#include <string>
#include <string_view>

std::string cp866(std::string_view utf8);
