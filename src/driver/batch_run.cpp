#include "driver/batch_run.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "base/out_of_memory.h"
#include "driver/batch_output_name.h"
#include "driver/batch_totals.h"
#include "driver/convert_file.h"
#include "driver/run_conversion.h"
#include "platform/cores.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "record/name_text.h"

namespace {

// Nothing may be lost: two inputs that would write one output file (by
// names that land in one directory under one name, whether a file is there
// yet or not, or to one existing file by two paths), or an output file that
// is one of the inputs (the same file, by whatever name or link), refuse the
// whole run before any file is written.
bool outputs_clash(const std::vector<std::string>& files, const std::string& output_dir, std::string_view suffix)
{
    constexpr NameSource names = NameSource::command_line;
    std::map<FileIdentity, std::size_t> inputs;
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileIdentity identity{};
        if (platform_file_identity(files[i].c_str(), names, identity)) inputs.emplace(identity, i);
    }
    std::map<OutputPlace, std::size_t> places;
    std::map<std::string, std::size_t> spelt_places; // where the directory cannot be looked at
    std::map<FileIdentity, std::size_t> existing;
    bool clash = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const BatchOutputName named = batch_output_name(files[i], output_dir, suffix);
        if (named.naming != OutputNaming::named) continue; // refused on its own anyway
        const std::string& output = named.name;
        FileIdentity identity{};
        const bool exists = platform_file_identity(output.c_str(), names, identity);
        OutputPlace where{};
        std::size_t writer = i;
        bool first_there = true;
        if (platform_output_place(output, names, where)) {
            const auto place = places.emplace(where, i);
            writer = place.first->second;
            first_there = place.second;
        } else {
            const auto place = spelt_places.emplace(platform_place_of(output, names), i);
            writer = place.first->second;
            first_there = place.second;
        }
        if (first_there && exists) writer = existing.emplace(identity, i).first->second;
        if (writer != i) {
            std::fprintf(stderr, "nc2cl: %s and %s would both write %s; nothing was converted\n",
                         name_on_one_line(files[writer]).c_str(), name_on_one_line(files[i]).c_str(),
                         name_on_one_line(output).c_str());
            clash = true;
        }
        if (!exists) continue;
        const auto input = inputs.find(identity);
        if (input != inputs.end()) {
            std::fprintf(stderr, "nc2cl: %s would write %s, which is %s, an input of this run; nothing was converted\n",
                         name_on_one_line(files[i]).c_str(), name_on_one_line(output).c_str(),
                         name_on_one_line(files[input->second]).c_str());
            clash = true;
        }
    }
    return clash;
}

// One line on standard error, rewritten in place while the run goes on:
// only on a terminal, and only once the run takes long enough to need it.
struct Progress {
    bool shown_on_terminal;
    std::chrono::steady_clock::time_point start;
    bool visible = false;

    void show(std::size_t files_done, std::size_t files, long blocks)
    {
        if (!shown_on_terminal) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < 1.0) return;
        std::fprintf(stderr, "\r%zu of %zu files, %.0f blocks/s\x1b[K", files_done, files,
                     static_cast<double>(blocks) / seconds);
        std::fflush(stderr);
        visible = true;
    }

    void erase()
    {
        if (!visible) return;
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
        visible = false;
    }
};

// The conversions' outcomes, handed from the workers to the thread that
// reports them in the order given. `head` is the file being reported: its
// block messages go to the screen as they come; a later file's wait for its
// turn once they pass the console's bound, so that memory stays flat however
// many messages a file has.
struct Results {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<FileOutcome> outcomes;
    std::vector<bool> ready;
    std::size_t head = 0;
    Progress* progress;
    TextRecoder err;
};

struct FileStream {
    Results* results;
    std::size_t file;
};

void stream_messages(void* context, std::string& collected)
{
    const FileStream& stream = *static_cast<FileStream*>(context);
    Results& results = *stream.results;
    std::unique_lock<std::mutex> hold(results.lock);
    while (results.head != stream.file) results.changed.wait(hold);
    // Whole lines only, so that the progress line never lands inside one.
    const std::size_t end = collected.rfind('\n');
    if (end == std::string::npos) return;
    results.progress->erase();
    screen_write(results.err, stderr, std::string_view(collected).substr(0, end + 1));
    collected.erase(0, end + 1);
}

// A worker started, or false when the system has no thread to give (a
// process limit, no memory for its stack or its place in the list): the run
// goes on with those it has.
template <typename Work> bool start_worker(std::vector<std::thread>& workers, Work work)
{
    try {
        workers.emplace_back(work);
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A file's lines on their stream. Where memory runs out recoding them for
// the screen, they go as they are: the workers are still running, and
// nothing may leave the reporting loop before they are joined.
void show_lines(const TextRecoder& recoder, std::FILE* stream, std::string_view lines)
{
    try {
        screen_write(recoder, stream, lines);
    } catch (const std::bad_alloc&) {
        std::fwrite(lines.data(), 1, lines.size(), stream);
    }
}

std::size_t job_count(const CommandLine& line)
{
    std::size_t jobs = line.jobs > 0 ? static_cast<std::size_t>(line.jobs) : platform_usable_cores();
    if (jobs < 1) jobs = 1;
    return jobs < line.files.size() ? jobs : line.files.size();
}

// One of the converter's own texts on `stream`, recoded as `recoder` shows it.
void write_own_text(const TextRecoder& recoder, std::FILE* stream, const std::string& cp866_text)
{
    std::string recoded;
    const bool converted = recoder.recode != nullptr && recoder.recode(recoder.context, cp866_text, recoded);
    screen_write(recoder, stream, converted ? recoded : cp866_text);
    std::fflush(stream);
}

} // namespace

ExitStatus run_batch(const CommandLine& line)
{
    const std::vector<std::string>& files = line.files;
    if (outputs_clash(files, line.output_dir, line.gcode ? ngc_file_suffix : cl_file_suffix)) return ExitStatus::failed;

    const FileAnswers answers{line.controller, line.tool,       line.start_x,      line.start_y,
                              line.start_z,    line.output_dir, line.sync_to_disk, line.gcode};
    // The lines follow the locale, so that a pipe into grep reads them as the terminal shows them.
    const TextRecoder out = platform_locale_recoder(stdout, NameSource::command_line);
    const TextRecoder err = platform_locale_recoder(stderr, NameSource::command_line);
    std::atomic<long> blocks{0};
    std::atomic<std::size_t> next{0};
    Progress progress{platform_is_terminal(stderr), std::chrono::steady_clock::now()};
    Results results;
    results.outcomes.resize(files.size());
    results.ready.assign(files.size(), false);
    results.progress = &progress;
    results.err = err;

    const auto convert_next = [&]() -> bool {
        const std::size_t i = next++;
        if (i >= files.size()) return false;
        FileStream stream{&results, i};
        FileOutcome outcome = convert_file(files[i], answers, out, err, blocks, {&stream, stream_messages});
        std::lock_guard<std::mutex> hold(results.lock);
        results.outcomes[i] = std::move(outcome);
        results.ready[i] = true;
        results.changed.notify_all();
        return true;
    };
    // As many workers as the system lets start, up to the jobs asked for;
    // when not one starts, this thread converts each file before reporting it.
    std::vector<std::thread> workers;
    const std::size_t jobs = job_count(line);
    for (std::size_t j = 0; j < jobs; ++j) {
        if (!start_worker(workers, [&] {
                while (convert_next()) {}
            }))
            break;
    }

    // Each file's lines together, in the order given, whatever order the
    // conversions finish in.
    bool failed = false;
    bool messages = false;
    BatchTotals totals{};
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (workers.empty()) convert_next();
        FileOutcome outcome;
        {
            std::unique_lock<std::mutex> hold(results.lock);
            while (!results.ready[i]) {
                results.changed.wait_for(hold, std::chrono::milliseconds(200));
                if (!results.ready[i]) progress.show(i, files.size(), blocks.load(std::memory_order_relaxed));
            }
            outcome = std::move(results.outcomes[i]);
            progress.erase();
            show_lines(err, stderr, outcome.diagnostics);
            if (outcome.memory_ran_out) {
                if (!outcome.diagnostics.empty() && outcome.diagnostics.back() != '\n') std::fputc('\n', stderr);
                tell_memory_ran_out(stderr, "nc2cl", "converting", files[i], "it was not converted");
            }
            std::fflush(stderr);
            show_lines(out, stdout, outcome.closing);
            std::fflush(stdout);
            results.head = i + 1;
            results.changed.notify_all();
        }
        failed = failed || outcome.status == ExitStatus::failed;
        messages = messages || outcome.status == ExitStatus::findings;
        (outcome.status == ExitStatus::failed ? totals.refused : totals.written) += 1;
        if (outcome.status == ExitStatus::findings) ++totals.with_messages;
    }
    for (std::thread& worker : workers) worker.join();
    progress.erase();
    if (files.size() > 1) write_own_text(err, stderr, batch_totals_text(totals));
    if (failed) return ExitStatus::failed;
    return messages ? ExitStatus::findings : ExitStatus::clean;
}
