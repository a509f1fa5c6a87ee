// Where a picture or a page may go: a new file, a device, or an earlier
// one of clview's own. Any other file is some other work (a part program, a
// cutter-location file, a drawing of another program) that one slip of the
// command line must not destroy.
#pragma once

#include <string>
#include <string_view>

// True when `head`, the first bytes of a file, is the start of a picture
// clview wrote.
bool is_clview_picture(std::string_view head);

// True when `head` is the start of a backplot page clview wrote.
bool is_clview_page(std::string_view head);

// False, with why in `error`, when `name` is an existing file that is not a
// picture (a page) of clview's: it is then left as it is.
bool picture_may_replace(const std::string& name, std::string& error);
bool page_may_replace(const std::string& name, std::string& error);
