#include "ncsplit/fixed_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace {

// The line end between the pieces of a split: the replaced line's own, or,
// for a last line without one, the line end of the line before it.
std::string piece_break(const ProgramRepair& repair, const BlockRepair& block)
{
    if (!block.line_break.empty()) return block.line_break;
    const std::string& bytes = repair.bytes;
    if (block.line_begin >= 2 && bytes[block.line_begin - 2] == '\r') return "\r\n";
    return "\n";
}

bool write_all(std::FILE* file, const std::string& bytes, std::size_t from, std::size_t to)
{
    return to == from || std::fwrite(bytes.data() + from, 1, to - from, file) == to - from;
}

bool write_program(std::FILE* file, const ProgramRepair& repair)
{
    const std::string& bytes = repair.bytes;
    std::size_t at = 0;
    bool ok = true;
    for (const BlockRepair& block : repair.blocks) {
        if (!block.split) continue;
        ok = ok && write_all(file, bytes, at, block.line_begin);
        const std::string between = piece_break(repair, block);
        for (std::size_t k = 0; k < block.lines.size(); ++k) {
            const std::string& end = k + 1 == block.lines.size() ? block.line_break : between;
            ok = ok && write_all(file, block.lines[k], 0, block.lines[k].size()) && write_all(file, end, 0, end.size());
        }
        at = block.line_end;
    }
    return ok && write_all(file, bytes, at, bytes.size());
}

std::string reason(const std::string& what)
{
    std::string text = what;
    text += ": ";
    text += std::strerror(errno);
    return text;
}

} // namespace

bool same_file(const std::string& program, const std::string& fixed)
{
    FileIdentity a{}, b{};
    return platform_file_identity(program.c_str(), NameSource::command_line, a) &&
           platform_file_identity(fixed.c_str(), NameSource::command_line, b) && a == b;
}

bool write_fixed(const std::string& fixed, const ProgramRepair& repair, std::string& error)
{
    constexpr NameSource names = NameSource::command_line;
    // A link is followed: the file it names is replaced, the link stays.
    std::string target;
    if (!platform_replacement_target(fixed, names, target)) {
        error = "cannot follow the link " + fixed;
        return false;
    }
    const FileKind kind = platform_file_kind(target.c_str(), names);
    if (kind != FileKind::none && kind != FileKind::regular) {
        // A device or a pipe cannot be replaced by renaming: it is written as it stands.
        std::FILE* file = platform_create_for_writing(target.c_str(), names);
        if (file == nullptr) {
            error = reason("cannot open " + fixed);
            return false;
        }
        const bool ok = write_program(file, repair);
        const bool flushed = std::fflush(file) == 0;
        const bool closed = std::fclose(file) == 0;
        if (!ok || !flushed || !closed) {
            error = reason("writing " + fixed + " failed");
            return false;
        }
        return true;
    }

    std::string temporary;
    std::FILE* file = platform_create_temporary(target, "ncsplit", names, temporary);
    if (file == nullptr) {
        error = temporary.empty() ? reason("cannot create a temporary file beside " + fixed)
                                  : reason("cannot write " + temporary);
        return false;
    }
    bool ok = write_program(file, repair);
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = reason("writing " + fixed + " failed");
    if (ok && !platform_replace_by_temporary(temporary, target, names)) {
        ok = false;
        error = reason("cannot rename " + temporary + " to " + fixed);
    }
    if (!ok) {
        // Neither the half-written file nor an older FIXED.TXT may pass for the result.
        platform_remove_file(temporary, names);
        if (kind == FileKind::regular) platform_remove_file(target, names);
    }
    return ok;
}
