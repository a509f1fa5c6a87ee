// Arbitrary bytes as a cutter-location file, through clview's reader and its
// summary, a statement at a time as clview reads it.
//
// Rules of every run: the reader ends, either at FINI with every line one
// statement in the writers' form, or with a refusal that names a line of the
// file and says why; what it accepts has finite values the summary can add
// up (the path length, the extent and the time stay finite).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "clfile/cl_reader.h"
#include "clview/summary.h"

namespace {

void require(bool holds, const char* what, const std::string& detail = {})
{
    if (holds) return;
    std::fprintf(stderr, "broken rule: %s %s\n", what, detail.c_str());
    std::abort();
}

std::size_t lines_in(const std::uint8_t* data, std::size_t size)
{
    std::size_t lines = 1;
    for (std::size_t i = 0; i + 1 < size; ++i) lines += data[i] == '\n';
    return lines;
}

bool is_finite(double value) { return std::isfinite(value); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::tmpfile();
    require(file != nullptr, "a temporary file");
    if (size > 0) std::fwrite(data, 1, size, file);
    std::rewind(file);

    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, file);
    auto draft = std::make_unique<SummaryDraft>();
    summary_begin(*draft);
    ClStatement statement{};
    ClReadError error{};
    ClNext next = ClNext::statement;
    std::size_t statements = 0;
    ClKind last = ClKind::header;
    while ((next = cl_read_next(*reader, statement, error)) == ClNext::statement) {
        ++statements;
        require(statements == reader->statements, "statements counted by line");
        require(is_finite(statement.x) && is_finite(statement.y) && is_finite(statement.z) &&
                    is_finite(statement.value),
                "finite values", std::string(reader->line));
        if (statements == 1) require(statement.kind == ClKind::header, "the header first");
        last = statement.kind;
        summary_take(*draft, statement, reader->line);
    }
    std::fclose(file);

    const std::size_t lines = lines_in(data, size);
    if (next == ClNext::end) {
        require(statements >= 4 && last == ClKind::end, "FINI ends an accepted file");
        require(statements <= lines, "one statement a line");
        const ClSummary& s = summary_end(*draft);
        for (double value : {s.path_length, s.timed_length, s.minutes, s.before_feed_length, s.without_feed_length,
                             s.min_x, s.max_x, s.min_y, s.max_y, s.min_z, s.max_z}) {
            require(is_finite(value), "a finite summary");
        }
        std::FILE* sink = std::fopen("/dev/null", "w");
        if (sink != nullptr) {
            print_summary(sink, "F_t.dat", s);
            std::fclose(sink);
        }
    } else {
        require(next == ClNext::error, "an end or a refusal");
        require(error.line >= 1 && error.line <= lines + 1, "a refusal names a line of the file",
                std::to_string(error.line));
        require(!error.message.empty(), "a refusal says why");
        require(error.excerpt.size() <= 80, "a short excerpt");
    }
    return 0;
}
