// The G-code of `--format ngc`, read back with the tests' own RS274 reader
// and laid against the cutter-location file of the same program, block by
// block: every straight move ends where its GOTO/ is, every arc's centre and
// end are the SURFACE/ centre and the chain's last point, every chain point
// lies on the arc read back, the feeds are the FEDRAT/ values, and each
// block gives its one move (two for an arc block that changes the height).
// The blocks of the CL file are told apart by converting the program
// in-process with the converter's own loop, whose file must be the binary's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "motion/block_motion.h"
#include "support/case_name.h"
#include "support/ngc_reader.h"
#include "support/run_binary.h"

namespace {

struct ClBlock {
    long line;
    BlockMotion motion;
    std::vector<std::string> statements; // without line ends
};

struct Split {
    ConversionState* state;
    std::string bytes; // handed by the sink, not yet parted into lines
    std::string all;
    std::vector<ClBlock> blocks;
};

void take_bytes(void* context, const char* bytes, std::size_t size)
{
    Split& split = *static_cast<Split*>(context);
    split.bytes.append(bytes, size);
    split.all.append(bytes, size);
}

std::vector<std::string> lines_of(std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", at)) {
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    bytes.erase(0, at);
    return lines;
}

bool block_seen(void* context, const ConversionState& state)
{
    Split& split = *static_cast<Split*>(context);
    split.blocks.push_back({state.block_line, block_motion(state), {}});
    return true;
}

void block_written(void* context, const ConversionState&)
{
    Split& split = *static_cast<Split*>(context);
    cl_make_room(split.state->output_file);
    split.blocks.back().statements = lines_of(split.bytes);
}

struct Answers {
    int controller;
    float x, y, z;
};

// The program converted in-process, its statements parted by block.
Split convert_in_process(const std::filesystem::path& program, const Answers& a)
{
    auto state = std::make_unique<ConversionState>();
    Split split{state.get(), {}, {}, {}};
    init_conversion_state(*state);
    set_controller(*state, a.controller);
    set_tool_name(*state, "T");
    set_start_point(*state, a.x, a.y, a.z);
    cl_output_attach_sink(state->output_file, take_bytes, &split);
    write_opening_statements(*state);
    cl_make_room(state->output_file);
    split.bytes.clear();
    std::FILE* in = std::fopen(program.c_str(), "rb");
    EXPECT_NE(in, nullptr);
    if (in == nullptr) return split;
    text_input_attach(state->input_file, in);
    const BlockWatch watch{&split, block_seen, block_written};
    convert_program(*state, &watch);
    split.state = nullptr;
    return split;
}

std::vector<double> numbers_after(const std::string& statement, std::size_t slash)
{
    std::vector<double> values;
    const char* at = statement.c_str() + slash + 1;
    while (*at != '\0') {
        char* end = nullptr;
        values.push_back(std::strtod(at, &end));
        at = *end == ',' ? end + 1 : end;
        if (end == at && *at != '\0') break;
    }
    return values;
}

bool starts(const std::string& statement, const char* word) { return statement.rfind(word, 0) == 0; }

// The largest differences found, over every comparison.
struct Differences {
    double point = 0;  // a move's end against its GOTO/
    double centre = 0; // an arc's centre against its SURFACE/
    double chain = 0;  // a chain point from the arc read back
    double feed = 0;   // F against FEDRAT/
    std::size_t blocks = 0, arcs = 0, chains = 0;
};

// A GOTO/ is written 0.005 toward zero and to two decimals, the G-code
// exact to four: they lie up to 0.01 apart, and the four decimals' half unit.
constexpr double point_tolerance = 0.01 + 0.00005 + 1e-9;
constexpr double chain_tolerance = 0.02;
constexpr double feed_tolerance = 0.05 + 0.00005 + 1e-9; // FEDRAT/ has one decimal

// Lays the G-code against the blocks; returns the first disagreement, or "".
std::string compare(const NgcProgram& ngc, const std::vector<ClBlock>& blocks, Differences& d)
{
    const std::vector<NgcItem>& items = ngc.items;
    std::size_t next = 0;
    double feed = 0;
    bool feed_known = false;
    bool comment_seen = false;
    // The next item that is no comment, any feed word on the way taken.
    const auto take = [&]() -> const NgcItem* {
        comment_seen = false;
        while (next < items.size()) {
            const NgcItem& item = items[next];
            if (item.kind == NgcKind::comment) {
                comment_seen = true;
                ++next;
                continue;
            }
            if (item.kind == NgcKind::feed) {
                feed = item.value;
                feed_known = true;
                ++next;
                continue;
            }
            return &items[next++];
        }
        return nullptr;
    };
    const auto at_line = [](const ClBlock& b) { return "block of line " + std::to_string(b.line) + ": "; };
    const NgcItem* modes = take();
    if (modes == nullptr || modes->kind != NgcKind::modes) return "no modes first";
    if (items.front().kind != NgcKind::comment) return "no comment first";
    const NgcItem* rapid = take();
    if (rapid == nullptr || rapid->kind != NgcKind::rapid) return "no rapid move to the start";
    double cl_feed = 0;
    bool cl_feed_known = false;
    for (const ClBlock& b : blocks) {
        ++d.blocks;
        std::size_t s = 0;
        if (s < b.statements.size() && starts(b.statements[s], "      FEDRAT/")) {
            cl_feed = numbers_after(b.statements[s], b.statements[s].find('/')).at(0);
            cl_feed_known = true;
            ++s;
        }
        const auto check_feed = [&]() -> std::string {
            if (!feed_known) return at_line(b) + "a move without a feed";
            if (!cl_feed_known) return ""; // before the first FEDRAT/: the first feed, said in a comment
            const double off = std::fabs(feed - cl_feed);
            d.feed = std::fmax(d.feed, off);
            return off <= feed_tolerance
                       ? ""
                       : at_line(b) + "feed " + std::to_string(feed) + " for FEDRAT/" + std::to_string(cl_feed);
        };
        const auto check_point = [&](const NgcItem& item, const std::string& statement) -> std::string {
            const std::vector<double> v = numbers_after(statement, statement.find('/'));
            const double off = std::fmax(std::fabs(item.x - v.at(0)),
                                         std::fmax(std::fabs(item.y - v.at(1)), std::fabs(item.z - v.at(2))));
            d.point = std::fmax(d.point, off);
            return off <= point_tolerance ? ""
                                          : at_line(b) + "line " + std::to_string(item.line) + " is not " + statement;
        };
        switch (b.motion) {
        case BlockMotion::none:
            if (s != b.statements.size()) return at_line(b) + "statements of a block without a move";
            continue;
        case BlockMotion::dwell: {
            const NgcItem* item = take();
            if (item == nullptr || item->kind != NgcKind::dwell) return at_line(b) + "no G4";
            continue;
        }
        case BlockMotion::straight: {
            const NgcItem* item = take();
            if (item == nullptr || item->kind != NgcKind::line || item->z_only) return at_line(b) + "no G1";
            if (b.statements.size() != s + 1) return at_line(b) + "not one GOTO/";
            std::string fault = check_point(*item, b.statements[s]);
            if (fault.empty()) fault = check_feed();
            if (!fault.empty()) return fault;
            continue;
        }
        case BlockMotion::arc_xy: break;
        case BlockMotion::arc_xz:
        case BlockMotion::arc_yz: return at_line(b) + "a warned block in a written file";
        }
        if (s + 2 > b.statements.size() || !starts(b.statements[s], "      SURFACE/"))
            return at_line(b) + "no SURFACE/ and end point";
        const std::vector<double> surface = numbers_after(b.statements[s], b.statements[s].find('/'));
        const std::vector<std::string> gotos(b.statements.begin() + static_cast<long>(s) + 1, b.statements.end());
        const NgcItem* item = take();
        if (item == nullptr) return at_line(b) + "no move for the arc";
        if (item->kind == NgcKind::line && item->z_only) {
            item = take();
            if (item == nullptr) return at_line(b) + "no arc after G1 Z";
        }
        if (item->kind == NgcKind::clockwise || item->kind == NgcKind::counter_clockwise) {
            ++d.arcs;
            if ((item->kind == NgcKind::clockwise) != (surface.at(5) < 0)) return at_line(b) + "the other direction";
            const double centre_off =
                std::fmax(std::fabs(item->centre_x - surface.at(0)), std::fabs(item->centre_y - surface.at(1)));
            d.centre = std::fmax(d.centre, centre_off);
            if (centre_off > point_tolerance) return at_line(b) + "centre is not the SURFACE/ centre";
            std::string fault = check_point(*item, gotos.back());
            if (fault.empty()) fault = check_feed();
            if (!fault.empty()) return fault;
            for (std::size_t g = 0; g + 1 < gotos.size(); ++g) {
                const std::vector<double> v = numbers_after(gotos[g], gotos[g].find('/'));
                const double off = distance_from_arc(*item, v.at(0), v.at(1));
                d.chain = std::fmax(d.chain, off);
                if (off > chain_tolerance) return at_line(b) + gotos[g] + " is off the arc read back";
            }
            continue;
        }
        // Not followed: a comment, then the chain as straight moves.
        if (!comment_seen) return at_line(b) + "a chain without its comment";
        ++d.chains;
        for (std::size_t g = 0; g < gotos.size(); ++g) {
            if (g > 0) item = take();
            if (item == nullptr || item->kind != NgcKind::line) return at_line(b) + "the chain is short";
            std::string fault = check_point(*item, gotos[g]);
            if (fault.empty()) fault = check_feed();
            if (!fault.empty()) return fault;
        }
    }
    const NgcItem* end = take();
    if (end == nullptr || end->kind != NgcKind::end || next != items.size()) return "more than M2 after the blocks";
    return "";
}

struct Program {
    std::string name;
    std::string text;
    Answers answers;
};

// The whole read-back of one program: both binaries' files and the comparison.
// `findings_allowed`: status 3 (moves before the first feed, arcs written as
// their chains) as well as 0.
void read_back(const Program& p, Differences& d, bool findings_allowed)
{
    ScratchDir dir;
    dir.write("P.TXT", p.text);
    const Answers& a = p.answers;
    char start[96];
    std::snprintf(start, sizeof start, "%.9g,%.9g,%.9g", static_cast<double>(a.x), static_cast<double>(a.y),
                  static_cast<double>(a.z));
    const std::string controller = std::to_string(a.controller);
    const CommandRun apt = run_command(dir.path, {"-c", controller, "-t", "T", "-s", start, "P.TXT"});
    const CommandRun ngc =
        run_command(dir.path, {"--format", "ngc", "-c", controller, "-t", "T", "-s", start, "P.TXT"});
    if (findings_allowed && ngc.exit_status == 3)
        EXPECT_NE(ngc.err, "") << p.name;
    else
        ASSERT_EQ(ngc.exit_status, 0) << p.name << "\n" << ngc.err << ngc.out;
    ASSERT_TRUE(dir.exists("P.ngc")) << p.name;
    const Split split = convert_in_process(dir.path / "P.TXT", a);
    const std::string cl = dir.read("P_t.dat");
    ASSERT_EQ(split.all, cl) << p.name << ": the in-process conversion is not the binary's";
    const NgcProgram read = read_ngc(dir.read("P.ngc"));
    ASSERT_EQ(read.fault, "") << p.name;
    EXPECT_EQ(compare(read, split.blocks, d), "") << p.name;
    (void)apt;
}

std::string example(const char* name) { return read_file(std::filesystem::path(NC2CL_EXAMPLES) / name); }

TEST(NgcReadBack, TheExamplesAreTheirClFiles)
{
    Differences d;
    read_back({"PART1", example("PART1.TXT"), {2, 0, 0, 20}}, d, false);
    // Without its last block, whose feed of 0 refuses the file.
    std::string pocket = example("POCKET.TXT");
    pocket.erase(pocket.rfind("N140"));
    read_back({"POCKET", pocket, {1, 0, 0, 10}}, d, false);
    EXPECT_EQ(d.arcs, 5u);
    // Without its full circle, which refuses the file: the arcs the converter
    // does not follow, each as its chain.
    std::string bad_arcs = example("BADARCS.TXT");
    bad_arcs.erase(bad_arcs.rfind("N140"));
    read_back({"BADARCS", bad_arcs, {1, 0, 0, 2.5f}}, d, true);
    EXPECT_EQ(d.arcs, 7u);
    EXPECT_EQ(d.chains, 4u);
}

struct Generated {
    const char* kind;
    int seeds;
    int controller;
};

std::string generate(const char* kind, long blocks, int seed, const std::filesystem::path& out)
{
    const std::string command = std::string(NC2CL_GENERATOR) + " " + kind + " " + std::to_string(blocks) + " " +
                                std::to_string(seed) + " " + out.string() + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return read_file(out);
}

TEST(NgcReadBack, GeneratedProgramsAreTheirClFiles)
{
    ScratchDir programs;
    Differences d;
    std::size_t compared = 0;
    for (const char* kind : {"lines", "arcs", "mix"}) {
        for (int seed = 1; seed <= 12; ++seed) {
            const int controller = seed % 2 == 0 ? 2 : 1;
            // The arcs come without a feed word, which G-code needs: one in front.
            std::string text = generate(kind, 1500, seed, programs.path / "G.TXT");
            if (std::string(kind) == "arcs") text = "F512\n" + text;
            const Answers a{controller, static_cast<float>(seed) * 1.5f, -2.25f, 10.0f};
            read_back({std::string(kind) + std::to_string(seed), text, a}, d, true);
            ++compared;
        }
    }
    std::printf("compared %zu programs: %zu blocks, %zu arcs, %zu chains; largest differences: point %.6f, "
                "centre %.6f, chain %.6f, feed %.6f\n",
                compared, d.blocks, d.arcs, d.chains, d.point, d.centre, d.chain, d.feed);
    EXPECT_GT(d.arcs, 1000u);
}

// Programs of a directory named by NC2CL_NGC_PROGRAMS (every *.TXT, H33 and
// H55), for a wider run by hand; skipped without it.
TEST(NgcReadBack, ProgramsOfADirectory)
{
    const char* dir = std::getenv("NC2CL_NGC_PROGRAMS");
    if (dir == nullptr) GTEST_SKIP() << "NC2CL_NGC_PROGRAMS names no directory of part programs";
    Differences d;
    std::size_t compared = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".TXT") continue;
        for (int controller : {1, 2}) {
            const std::string text = read_file(entry.path());
            ScratchDir probe;
            probe.write("P.TXT", text);
            const CommandRun run = run_command(
                probe.path, {"--format", "ngc", "-c", std::to_string(controller), "-t", "T", "-s", "0,0,0", "P.TXT"});
            if (run.exit_status == 1) {
                EXPECT_FALSE(probe.exists("P.ngc"));
                ++refused;
                continue;
            }
            read_back({entry.path().filename().string(), text, {controller, 0, 0, 0}}, d, true);
            ++compared;
        }
    }
    std::printf("compared %zu conversions (%zu refused): %zu blocks, %zu arcs, %zu chains; largest differences: "
                "point %.6f, centre %.6f, chain %.6f, feed %.6f\n",
                compared, refused, d.blocks, d.arcs, d.chains, d.point, d.centre, d.chain, d.feed);
}

} // namespace
