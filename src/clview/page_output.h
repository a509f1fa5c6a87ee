// The backplot page of a file, with the report clview printed for it, into
// its own file, written whole or not at all.
#pragma once

#include <string>

#include "clview/check_program.h"
#include "clview/page_trace.h"
#include "clview/summary.h"

struct PageRequest {
    std::string file;                 // the cutter-location file
    std::string page;                 // where the page goes
    std::string program;              // the part program checked; empty: none
    const std::string* program_bytes; // its bytes, for its panel; null: none shown
    const ClSummary* summary;
    const ProgramCheck* check; // null: no check
};

// False, with the reason in `error`, when the page cannot be written.
bool write_backplot_page(const PageRequest& request, const PageTrace& trace, std::string& error);
