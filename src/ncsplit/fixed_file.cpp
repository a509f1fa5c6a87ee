#include "ncsplit/fixed_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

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
    std::error_code ignored;
    return fs::equivalent(program, fixed, ignored);
}

bool write_fixed(const std::string& fixed, const ProgramRepair& repair, std::string& error)
{
    std::error_code ec;
    // A link is followed: the file it names is replaced, the link stays.
    fs::path target = fixed;
    if (fs::is_symlink(fs::symlink_status(fixed, ec))) {
        target = fs::weakly_canonical(fixed, ec);
        if (ec) {
            error = "cannot follow the link " + fixed;
            return false;
        }
    }
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A device or a pipe cannot be replaced by renaming: it is written as it stands.
        std::FILE* file = std::fopen(target.c_str(), "wb");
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

    std::string temporary = target.string();
    temporary += ".ncsplit-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        error = reason("cannot create a temporary file beside " + fixed);
        return false;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        error = reason("cannot write " + temporary);
        close(descriptor);
        std::remove(temporary.c_str());
        return false;
    }
    bool ok = write_program(file, repair);
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = reason("writing " + fixed + " failed");
    // The part program's permissions are not known here; the usual ones of
    // a new file are, as the converter's own output gets them.
    if (ok) {
        const mode_t mask = umask(0);
        umask(mask);
        fs::permissions(temporary, static_cast<fs::perms>(0666 & ~mask), ec);
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = reason("cannot rename " + temporary + " to " + fixed);
    }
    if (!ok) {
        // Neither the half-written file nor an older FIXED.TXT may pass for the result.
        std::remove(temporary.c_str());
        if (fs::is_regular_file(status)) std::remove(target.c_str());
    }
    return ok;
}
