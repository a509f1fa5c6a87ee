#include "clview/picture.h"

#include <cmath>

#include "clview/report_text.h"

namespace {

// A written chain point stands up to 0.01 mm off its circle, and so does the
// written centre.
constexpr double on_circle_slack = 0.03;

struct Mark {
    bool on_arc;
    bool reported;
};

// Which statements belong to arcs, from the position of the points alone.
void mark_by_geometry(const ClFile& cl, std::vector<Mark>& marks)
{
    const ClStatement* circle = nullptr;
    bool first = false;
    for (std::size_t i = 0; i < cl.statements.size(); ++i) {
        const ClStatement& s = cl.statements[i];
        if (s.kind == ClKind::circle) {
            circle = &s;
            first = true;
            marks[i].on_arc = true;
        } else if (s.kind == ClKind::point && circle != nullptr) {
            const double distance = std::hypot(s.x - circle->x, s.y - circle->y);
            if (first || std::fabs(distance - circle->value) <= on_circle_slack) {
                marks[i].on_arc = true;
            } else {
                circle = nullptr;
            }
            first = false;
        } else {
            circle = nullptr;
        }
    }
}

// Which statements belong to arcs and to reported blocks, from the replay;
// only as far as the file and the conversion agree.
void mark_by_check(const ProgramCheck& check, std::vector<Mark>& marks)
{
    const auto mark = [&](const ReplayedBlock& block, bool reported) {
        for (std::size_t k = 0; k < block.statement_count; ++k) {
            const std::size_t i = block.first_statement + k;
            if (i >= check.matching_lines || i >= marks.size()) break;
            if (reported) marks[i].reported = true;
            else marks[i].on_arc = true;
        }
    };
    for (const ReplayedBlock& block : check.replay.blocks) {
        if (block.motion == ReplayedMotion::arc) mark(block, false);
    }
    for (const BlockReport& report : check.reports) mark(check.replay.blocks[report.block], true);
}

std::string plural(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

Picture picture_of(const std::string& name, const ClFile& cl, const ClSummary& summary, const std::string& program,
                   const ProgramCheck* check)
{
    Picture picture{};
    picture.start_x = summary.start_x;
    picture.start_y = summary.start_y;
    picture.checked = check != nullptr;

    std::vector<Mark> marks(cl.statements.size(), Mark{false, false});
    if (check != nullptr) mark_by_check(*check, marks);
    else mark_by_geometry(cl, marks);

    for (std::size_t i = 0; i < cl.statements.size(); ++i) {
        const ClStatement& s = cl.statements[i];
        if (s.kind == ClKind::point) picture.moves.push_back({s.x, s.y, marks[i].on_arc, marks[i].reported});
        if (s.kind == ClKind::circle) picture.circles.push_back({s.x, s.y, s.value, marks[i].reported});
    }

    picture.title = printable(name) + ": the path in the XY plane";
    picture.subtitle = "tool " + (summary.tool.empty() ? std::string("(no name)") : printable(summary.tool)) + ", " +
                       plural(summary.moves, "move", "moves") + ", " +
                       plural(summary.count[static_cast<int>(ClKind::circle)], "arc", "arcs") + ", path " +
                       fixed(summary.path_length, 2) + " mm";
    if (check != nullptr) {
        picture.subtitle += "\nchecked against " + printable(program) + ": ";
        picture.subtitle += check->matches ? "the file matches" : "MISMATCH at line " + std::to_string(check->matching_lines + 1);
        picture.subtitle += ", " + plural(check->reports.size(), "block", "blocks") + " reported";
        for (const BlockReport& report : check->reports) {
            const ReplayedBlock& block = check->replay.blocks[report.block];
            picture.notes.push_back({block.end_x, block.end_y, "line " + std::to_string(block.line)});
        }
    }
    return picture;
}
