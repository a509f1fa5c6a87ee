// Arbitrary bytes as the part program of ncsplit, through its repair, its
// report and the writing of the repaired program.
//
// Rules of every run: the repair ends with every block decided (split into
// pieces on lines of their own, or left unchanged with a reason), the blocks
// in program order within the bytes read, and the repaired program is the
// original with each split line replaced; repaired once more, it has no arc
// left to split: every piece is one the converter follows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "inspect/dialect.h"
#include "ncsplit/fixed_file.h"
#include "ncsplit/repair.h"
#include "ncsplit/report.h"

namespace {

void require(bool holds, const char* what, const std::string& detail = {})
{
    if (holds) return;
    std::fprintf(stderr, "broken rule: %s %s\n", what, detail.c_str());
    std::abort();
}

// The repaired program's bytes, as write_fixed writes them.
std::string repaired_bytes(const ProgramRepair& repair)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    require(out != nullptr, "a stream in memory");
    require(write_repaired_program(out, repair), "the repaired program written");
    std::fclose(out);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

std::size_t splits(const ProgramRepair& repair)
{
    std::size_t n = 0;
    for (const BlockRepair& block : repair.blocks) n += block.split;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProgramRepair repair;
    repair.bytes.assign(reinterpret_cast<const char*>(data), size);
    repair_program_bytes(repair);

    std::size_t replaced_to = 0;
    long last_line = 0;
    // A lone carriage return is no line end to the converter: a piece keeps
    // it as the block had it.
    for (const BlockRepair& block : repair.blocks) {
        require(block.line >= last_line, "blocks in program order");
        last_line = block.line;
        require(block.line_begin <= block.line_end && block.line_end <= size, "a block's line within the bytes");
        if (!block.split) {
            require(!block.reason.empty(), "a block left unchanged says why");
            continue;
        }
        require(block.line_begin >= replaced_to, "split lines apart");
        replaced_to = block.line_end;
        require(block.lines.size() >= 2, "a split gives two pieces or more");
        require(block.axis_degrees.size() + 1 == block.lines.size(), "a piece between two cuts");
        for (const std::string& line : block.lines)
            require(line.find('\n') == std::string::npos, "a piece on a line of its own", line);
    }

    std::FILE* sink = std::fopen("/dev/null", "w");
    require(sink != nullptr, "/dev/null");
    if (dialect_foreign(repair.dialect)) {
        print_foreign(sink, "PART.TXT", repair);
        std::fclose(sink);
        return 0;
    }
    print_repairs(sink, "PART.TXT", repair);
    std::fclose(sink);

    const std::string fixed = repaired_bytes(repair);
    if (splits(repair) == 0) {
        require(fixed == repair.bytes, "nothing split, nothing changed");
        return 0;
    }
    ProgramRepair again;
    again.bytes = fixed;
    repair_program_bytes(again);
    require(splits(again) == 0, "the repaired program has nothing left to split");
    return 0;
}
