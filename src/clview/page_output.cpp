/*
 * Builds the whole page in memory, then hands it to write_text_file in one piece. The report goes
 * through a temporary file, since the printing functions write to a stream. Without a check the
 * page gets the summary alone and no notes; the summary itself must not be null.
 */
#include "clview/page_output.h"

#include <cstdio>
#include <memory>
#include <set>

#include "clview/check_report.h"
#include "clview/html_page.h"
#include "clview/text_file.h"

namespace {

// The report as clview prints it, printed once more into a file of its own
// and read back: the page shows the same text.
bool report_text(const PageRequest& request, std::string& text)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    if (file == nullptr) return false;
    print_summary(file.get(), request.file, *request.summary);
    if (request.check != nullptr)
        print_check(file.get(), request.program, statement_count(*request.summary), *request.check);
    // The flush brings write errors out here, and a stream must be repositioned between writing
    // and reading.
    if (std::fflush(file.get()) != 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) text.append(chunk, got);
    // A read of zero bytes means either the end or an error; only the latter fails.
    return std::ferror(file.get()) == 0;
}

std::vector<PageNote> notes_of(const ProgramCheck& check)
{
    std::vector<PageNote> notes;
    std::set<std::size_t> noted;
    const auto note = [&](const ReplayedBlock& b) {
        // The first block of a line wins: one in both lists keeps the coordinates from the
        // reports, which are walked first.
        if (noted.insert(b.line).second) notes.push_back({b.line, b.start_x, b.start_y, b.end_x, b.end_y});
    };
    for (const BlockReport& report : check.reports) note(report.block);
    for (const ReplayedBlock& block : check.word_reports) note(block);
    return notes;
}

} // namespace

bool write_backplot_page(const PageRequest& request, const PageTrace& trace, std::string& error)
{
    PageContent content{request.file, {}, request.program, request.program_bytes, &trace, request.summary, {}};
    if (!report_text(request, content.report)) {
        error = "cannot keep the report for " + request.page;
        return false;
    }
    if (request.check != nullptr) content.notes = notes_of(*request.check);
    return write_text_file(request.page, html_page_document(content), error);
}
