/*
 * Runs a whole conversion without touching the disk. run_in_memory builds streams for the replies,
 * the console and the notes, and passes run_conversion a set of actions whose context is the
 * caller's MemoryFiles. The open actions wrap that record in fopencookie streams, so each read,
 * write and close lands in the callbacks here, which play out the failures asked for and note what
 * happened. The record must outlive the run, and it serves one run only, since its read position
 * and flags are not set back.
 */
#include "support/memory_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

ssize_t read_program(void* cookie, char* buffer, std::size_t size)
{
    MemoryFiles& files = *static_cast<MemoryFiles*>(cookie);
    // With 10 bytes and fail_at 4, four bytes are handed out and the next read fails. With fail_at
    // 50 all ten are, and then the read fails where the end of the file would have been.
    const std::size_t limit = files.fail_at < files.program.size() ? files.fail_at : files.program.size();
    if (files.program_read >= limit) {
        // Only npos means no failure; 0 is then the ordinary end of the file.
        if (files.fail_at == std::string::npos) return 0;
        files.read_failed = true;
        errno = EIO;
        return -1;
    }
    std::size_t n = limit - files.program_read;
    if (n > size) n = size;
    // Short reads are allowed, so a small piece size makes the reader meet its data cut at awkward
    // places.
    if (files.read_piece != 0 && n > files.read_piece) n = files.read_piece;
    std::memcpy(buffer, files.program.data() + files.program_read, n);
    files.program_read += n;
    return static_cast<ssize_t>(n);
}

int close_program(void* cookie)
{
    static_cast<MemoryFiles*>(cookie)->program_closed = true;
    return 0;
}

ssize_t write_cl_file(void* cookie, const char* buffer, std::size_t size)
{
    MemoryFiles& files = *static_cast<MemoryFiles*>(cookie);
    if (files.output_full) {
        files.output_refused = true;
        errno = ENOSPC;
        // A fopencookie write function reports an error by returning 0; it must not return a
        // negative value.
        return 0;
    }
    files.output.append(buffer, size);
    return static_cast<ssize_t>(size);
}

int close_cl_file(void* cookie)
{
    MemoryFiles& files = *static_cast<MemoryFiles*>(cookie);
    // Set even when the close is about to report an error, as the stream is gone either way.
    files.output_closed = true;
    if (!files.close_fails) return 0;
    errno = EIO;
    return -1;
}

std::FILE* open_program(void* context, const char* name)
{
    MemoryFiles& files = *static_cast<MemoryFiles*>(context);
    ++files.input_opens;
    files.input_name = name;
    // The attempt and the name are recorded before the refusal, so a test can see them for a
    // missing file too.
    if (name[0] == '\0' || name[0] == '!') return nullptr;
    files.input_given = true;
    cookie_io_functions_t functions{};
    functions.read = read_program;
    functions.close = close_program;
    return fopencookie(&files, "r", functions);
}

// Not a memory stream: the converter makes its file unbuffered, which
// open_memstream's streams do not survive.
std::FILE* open_cl_file(void* context, const char* name)
{
    MemoryFiles& files = *static_cast<MemoryFiles*>(context);
    ++files.output_opens;
    files.output_name = name;
    if (std::strchr(name, '@') != nullptr) return nullptr;
    // A full disk still lets the file be created; the refusal comes with the first write that
    // reaches write_cl_file.
    files.output_full = std::strchr(name, '#') != nullptr;
    files.output_given = true;
    cookie_io_functions_t functions{};
    functions.write = write_cl_file;
    functions.close = close_cl_file;
    return fopencookie(&files, "w", functions);
}

bool output_is_input(void* context, const char*, const char*)
{
    return static_cast<MemoryFiles*>(context)->output_is_input;
}

// Giving the file up is a success when the run asked for it. A complete file that cannot be
// renamed is also given up, but that returns false.
bool finish_cl_file(void* context, bool complete)
{
    MemoryFiles& files = *static_cast<MemoryFiles*>(context);
    if (complete && !files.rename_fails) {
        files.output_kept = true;
        return true;
    }
    files.output_given_up = true;
    return !complete;
}

void count_key_wait(void* context) { ++static_cast<MemoryFiles*>(context)->key_waits; }

// The replies, read through a stream of their own.
struct Typed {
    std::string_view bytes;
    std::size_t at = 0;
};

// Returns 0 once all replies are handed out, which the stream takes as the end of input.
ssize_t read_typed(void* cookie, char* buffer, std::size_t size)
{
    Typed& typed = *static_cast<Typed*>(cookie);
    std::size_t n = typed.bytes.size() - typed.at;
    if (n > size) n = size;
    std::memcpy(buffer, typed.bytes.data() + typed.at, n);
    typed.at += n;
    return static_cast<ssize_t>(n);
}

} // namespace

RunActions memory_run_actions(MemoryFiles& files)
{
    return {&files,         open_program,   output_is_input,         open_cl_file,
            finish_cl_file, count_key_wait, files.typed_at_terminal, {}};
}

MemoryRun run_in_memory(MemoryFiles& files, std::string_view replies)
{
    // The stream reads from this local through its address, so it has to be closed before the
    // function returns.
    Typed typed{replies};
    cookie_io_functions_t typed_functions{};
    typed_functions.read = read_typed;
    std::FILE* console_in = fopencookie(&typed, "r", typed_functions);
    char* console = nullptr;
    std::size_t console_size = 0;
    std::FILE* console_out = open_memstream(&console, &console_size);
    char* notes = nullptr;
    std::size_t notes_size = 0;
    std::FILE* notes_out = open_memstream(&notes, &notes_size);
    // Without its streams there is no run to judge, so the process stops here.
    if (console_in == nullptr || console_out == nullptr || notes_out == nullptr) std::abort();

    // The record is large: it lives on the heap, zero-filled.
    auto state = std::make_unique<ConversionState>();
    MemoryRun run;
    RunActions actions = memory_run_actions(files);
    actions.notes = notes_out;
    run.exit_status = process_status(run_conversion(*state, console_in, console_out, actions));
    // open_memstream sets its buffer and size for good only on a flush or close, so the streams
    // are closed before the texts are copied.
    std::fclose(console_in);
    std::fclose(console_out);
    std::fclose(notes_out);
    // Copied by size, so that NUL bytes in the output are kept.
    run.console.assign(console, console_size);
    run.notes.assign(notes, notes_size);
    // The buffers of open_memstream belong to the caller, even after the stream is closed.
    std::free(console);
    std::free(notes);
    return run;
}
