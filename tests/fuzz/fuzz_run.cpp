#include "fuzz/fuzz_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "driver/run_conversion.h"

namespace {

// A byte string read through a stdio stream, in pieces of at most `piece`.
struct ByteSource {
    std::string_view bytes;
    std::size_t at = 0;
    std::size_t piece = 0;
    bool fails_at_end = false;
    bool failed = false; // a read has failed
    bool closed = false;
};

// The cutter-location file: checked as it arrives, refused on a full disk.
struct CheckedSink {
    ClSyntaxCheck* check = nullptr;
    bool full = false;
    bool refused = false; // a write was refused
    bool closed = false;
};

// What one run did through its actions; the actions are plain function
// pointers, so they reach it here.
struct RunRecord {
    ByteSource program;
    CheckedSink sink;
    int input_opens = 0;
    int output_opens = 0;
    bool input_given = false;
    bool output_given = false;
    int key_waits = 0;
    std::string input_name;
    std::string output_name;
};

RunRecord record;

ssize_t read_source(void* cookie, char* buffer, std::size_t size)
{
    ByteSource& source = *static_cast<ByteSource*>(cookie);
    if (source.at == source.bytes.size()) {
        if (!source.fails_at_end) return 0;
        source.failed = true;
        errno = EIO;
        return -1;
    }
    std::size_t n = source.bytes.size() - source.at;
    if (n > size) n = size;
    if (source.piece != 0 && n > source.piece) n = source.piece;
    std::memcpy(buffer, source.bytes.data() + source.at, n);
    source.at += n;
    return static_cast<ssize_t>(n);
}

int close_source(void* cookie)
{
    static_cast<ByteSource*>(cookie)->closed = true;
    return 0;
}

ssize_t write_sink(void* cookie, const char* buffer, std::size_t size)
{
    CheckedSink& sink = *static_cast<CheckedSink*>(cookie);
    if (sink.full) {
        sink.refused = true;
        errno = ENOSPC;
        return 0;
    }
    cl_syntax_feed(*sink.check, std::string_view(buffer, size));
    return static_cast<ssize_t>(size);
}

int close_sink(void* cookie)
{
    static_cast<CheckedSink*>(cookie)->closed = true;
    return 0;
}

std::FILE* open_source(ByteSource& source)
{
    cookie_io_functions_t functions{};
    functions.read = read_source;
    functions.close = close_source;
    return fopencookie(&source, "r", functions);
}

std::FILE* open_part_program(const char* name)
{
    ++record.input_opens;
    record.input_name = name;
    if (name[0] == '\0' || name[0] == '!') return nullptr;
    record.input_given = true;
    return open_source(record.program);
}

std::FILE* create_cl_file(const char* name)
{
    ++record.output_opens;
    record.output_name = name;
    if (std::strchr(name, '@') != nullptr) return nullptr;
    record.sink.full = std::strchr(name, '#') != nullptr;
    cookie_io_functions_t functions{};
    functions.write = write_sink;
    functions.close = close_sink;
    record.output_given = true;
    return fopencookie(&record.sink, "w", functions);
}

void count_key_wait() { ++record.key_waits; }

} // namespace

void fuzz_require(bool holds, const FuzzRun& run, const std::string& what)
{
    if (holds) return;
    std::fprintf(stderr, "\nbroken rule: %s\nexit status %d, outcome %s, input name \"%s\", output name \"%s\"\n",
                 what.c_str(), run.exit_status, outcome_name(run.outcome), run.input_name.c_str(),
                 run.output_name.c_str());
    std::fprintf(stderr, "file: %zu lines, %zu GOTO, %zu SURFACE, fault \"%s\", last line \"%s\"\n", run.file.lines,
                 run.file.gotos, run.file.surfaces, run.file.fault.c_str(), run.file.line.substr(0, 200).c_str());
    std::fprintf(stderr, "console (%zu bytes), first 2000:\n", run.console.size());
    std::fwrite(run.console.data(), 1, run.console.size() < 2000 ? run.console.size() : 2000, stderr);
    std::fprintf(stderr, "\n");
    std::abort();
}

FuzzRun fuzz_run(std::string_view replies, const FuzzProgram& program)
{
    FuzzRun run;
    record = RunRecord{};
    record.program.bytes = program.bytes;
    record.program.piece = program.read_piece;
    record.program.fails_at_end = program.read_fails_at_end;
    record.sink.check = &run.file;

    ByteSource typed;
    typed.bytes = replies;
    std::FILE* console_in = open_source(typed);
    char* console_bytes = nullptr;
    std::size_t console_size = 0;
    std::FILE* console_out = open_memstream(&console_bytes, &console_size);
    if (console_in == nullptr || console_out == nullptr) std::abort();

    auto state = std::make_unique<ConversionState>();
    const RunActions actions{open_part_program, create_cl_file, count_key_wait};
    run.exit_status = run_conversion(*state, console_in, console_out, actions);
    std::fclose(console_in);
    std::fclose(console_out);
    run.console.assign(console_bytes, console_size);
    std::free(console_bytes);
    run.input_name = record.input_name;
    run.output_name = record.output_name;

    std::string fault;
    run.outcome = console_outcome(run.console, record.output_name, fault);
    fuzz_require(run.outcome != ConsoleOutcome::malformed, run, "console: " + fault);
    const bool completed = run.outcome == ConsoleOutcome::completed;
    fuzz_require(run.exit_status == (completed ? 0 : 1), run, "exit status does not match the console");
    fuzz_require(record.key_waits == (completed ? 1 : 0), run, "waited for a key without success, or did not");
    fuzz_require(record.input_opens <= 1 && record.output_opens <= 1, run, "a file opened twice");
    fuzz_require(!record.input_given || record.program.closed, run, "part program left open");
    fuzz_require(!record.output_given || record.sink.closed, run, "cutter-location file left open");
    fuzz_require(!record.sink.refused || run.outcome == ConsoleOutcome::output_not_written ||
                     run.outcome == ConsoleOutcome::read_error,
                 run, "a refused write went unreported");
    // A failed read is reported, unless a Ctrl-Z had already ended the program.
    fuzz_require(!record.program.failed || run.outcome == ConsoleOutcome::read_error ||
                     program.bytes.find('\x1A') != std::string_view::npos,
                 run, "a failed read went unreported");

    switch (run.outcome) {
    case ConsoleOutcome::name_too_long:
        fuzz_require(record.input_opens == 0, run, "an overlong name was opened");
        break;
    case ConsoleOutcome::input_not_found:
        fuzz_require(record.input_opens == 1 && !record.input_given && record.output_opens == 0, run,
                     "not-found message for a program that was there");
        break;
    case ConsoleOutcome::output_not_created:
        fuzz_require(record.output_opens == 1 && !record.output_given, run,
                     "not-created message for a file that was created");
        break;
    case ConsoleOutcome::read_error:
        fuzz_require(record.program.failed, run, "read error reported without a failed read");
        if (!record.sink.refused) {
            const std::string file_fault = cl_syntax_finish(run.file, ClEnding::abandoned);
            fuzz_require(file_fault.empty(), run, "file after a read error: " + file_fault);
        }
        break;
    case ConsoleOutcome::output_not_written:
        fuzz_require(record.sink.refused, run, "write failure reported for a file written whole");
        break;
    case ConsoleOutcome::completed: {
        const std::string file_fault = cl_syntax_finish(run.file, ClEnding::complete);
        fuzz_require(file_fault.empty(), run, "file of a completed run: " + file_fault);
        break;
    }
    case ConsoleOutcome::malformed:
        break;
    }
    return run;
}
