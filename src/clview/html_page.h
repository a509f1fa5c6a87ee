// The backplot page: one HTML file holding its own style, script and the
// path's data, which opens from a file with nothing else to load.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "clview/page_trace.h"

// A block a check reported, where it moved.
struct PageNote {
    std::size_t line; // in the part program
    double start_x, start_y, end_x, end_y;
};

struct PageContent {
    std::string file;                // the cutter-location file's name
    std::string report;              // what clview printed for it
    std::string program;             // the part program's name; empty: none was checked
    const std::string* program_text; // its bytes; null: none
    const PageTrace* trace;
    const ClSummary* summary;
    std::vector<PageNote> notes;
};

std::string html_page_document(const PageContent& content);

// The data object of the page alone, as the page's script reads it.
std::string html_page_data(const PageContent& content);
