/*
 * Writes a repaired program as a copy of the original bytes in which each split line gives way to
 * its pieces. The copy goes to a replacement file that takes the target's place only after every
 * write, the flush and the close have succeeded. Failures come back as false, with a message for
 * the user in write_fixed.
 */
#include "ncsplit/fixed_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_replacement.h"
#include "platform/files.h"

namespace {

// The line end between the pieces of a split: the replaced line's own, or,
// for a last line without one, the line end of the line before it.
std::string piece_break(const ProgramRepair& repair, const BlockRepair& block)
{
    if (!block.line_break.empty()) return block.line_break;
    const std::string& bytes = repair.bytes;
    // The byte at line_begin - 1 ends the previous line, so a '\r' just before it means "\r\n".
    // Below 2 there is no room for such a pair.
    if (block.line_begin >= 2 && bytes[block.line_begin - 2] == '\r') return "\r\n";
    return "\n";
}

bool write_all(std::FILE* file, const std::string& bytes, std::size_t from, std::size_t to)
{
    return to == from || std::fwrite(bytes.data() + from, 1, to - from, file) == to - from;
}

} // namespace

// `at` is the first original byte not yet dealt with. For "A\nB\nC" with B split into B1 and B2,
// "A\n" is copied, "B1\n" and "B2\n" are written, and copying resumes at C. The blocks must
// therefore come in file order without overlap. After a failed write, `ok` short-circuits all
// later ones.
bool write_repaired_program(std::FILE* file, const ProgramRepair& repair)
{
    const std::string& bytes = repair.bytes;
    std::size_t at = 0;
    bool ok = true;
    for (const BlockRepair& block : repair.blocks) {
        if (!block.split) continue;
        ok = ok && write_all(file, bytes, at, block.line_begin);
        const std::string between = piece_break(repair, block);
        for (std::size_t k = 0; k < block.lines.size(); ++k) {
            // The last piece takes the line's own break, even an empty one, so a file without a
            // final line end stays without it.
            const std::string& end = k + 1 == block.lines.size() ? block.line_break : between;
            ok = ok && write_all(file, block.lines[k], 0, block.lines[k].size()) && write_all(file, end, 0, end.size());
        }
        at = block.line_end;
    }
    return ok && write_all(file, bytes, at, bytes.size());
}

namespace {

std::string reason(const std::string& what)
{
    std::string text = what;
    text += ": ";
    text += std::strerror(errno);
    return text;
}

} // namespace

// A failed lookup of either name gives false, the same answer as two different files.
bool same_file(const std::string& program, const std::string& fixed)
{
    FileIdentity a{}, b{};
    return platform_file_identity(program.c_str(), NameSource::command_line, a) &&
           platform_file_identity(fixed.c_str(), NameSource::command_line, b) && a == b;
}

bool write_fixed(const std::string& fixed, const ProgramRepair& repair, std::string& error)
{
    // A link is followed: the file it names is replaced, the link stays. The
    // file keeps its permissions and owner; an earlier FIXED.TXT stays as it
    // was until the new one is complete.
    FileReplacement replacement;
    switch (platform_begin_replacement(fixed, NameSource::command_line, "ncsplit", replacement)) {
    case ReplacementStart::begun: break;
    case ReplacementStart::link_unfollowed: error = "cannot follow the link " + fixed; return false;
    case ReplacementStart::device_name:
        error = "cannot write " + fixed + ": the system keeps the name for a device";
        return false;
    case ReplacementStart::link_of_another_user:
        error = "will not follow a link of " + fixed + ": another user made it in a shared directory";
        return false;
    case ReplacementStart::target_unwritable: error = reason("cannot open " + fixed); return false;
    case ReplacementStart::temporary_refused:
        error = errno == EEXIST ? "cannot create a temporary file beside " + fixed + ": every name tried was taken"
                                : reason("cannot create a temporary file beside " + fixed);
        return false;
    }
    bool ok = write_repaired_program(replacement.file, repair);
    // The call stands before `&& ok` so that it runs even after a failed write; the same order
    // below makes sure the file is closed. Buffered data may fail to reach the disk only here.
    ok = std::fflush(replacement.file) == 0 && ok;
    ok = std::fclose(replacement.file) == 0 && ok;
    if (!ok) {
        error = reason("writing " + fixed + " failed");
        platform_abandon_replacement(replacement);
        return false;
    }
    if (!platform_complete_replacement(replacement)) {
        error = reason("cannot rename " + replacement.temporary + " to " + fixed);
        return false;
    }
    return true;
}
