#include "driver/batch_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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
#include "platform/address_room.h"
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
    std::vector<std::size_t> handed_back; // files a worker gave back, to be taken again
    std::size_t next = 0;                 // the first file not yet taken
    std::size_t working = 0;              // workers still taking files
    std::size_t waiting_turn = 0;         // of them, those whose file waits for the head to reach it
    Progress* progress;
    TextRecoder err;
};

struct FileStream {
    Results* results;
    std::size_t file;
    bool shown = false; // some of the file's lines are on the screen: it cannot be converted again
};

void stream_messages(void* context, std::string& collected)
{
    FileStream& stream = *static_cast<FileStream*>(context);
    Results& results = *stream.results;
    std::unique_lock<std::mutex> hold(results.lock);
    if (results.head != stream.file) {
        ++results.waiting_turn;
        results.changed.notify_all(); // the reporter may have to convert the head's file itself
        while (results.head != stream.file) results.changed.wait(hold);
        --results.waiting_turn;
    }
    // Whole lines only, so that the progress line never lands inside one.
    const std::size_t end = collected.rfind('\n');
    if (end == std::string::npos) return;
    results.progress->erase();
    stream.shown = true;
    screen_write(results.err, stderr, std::string_view(collected).substr(0, end + 1));
    collected.erase(0, end + 1);
}

// The file a worker converts next, taken under the lock: one handed back
// first (the lowest, the soonest reported), then the next not yet taken.
// False when none is left.
bool take_file(Results& results, std::size_t files, std::size_t& file)
{
    if (!results.handed_back.empty()) {
        const auto lowest = std::min_element(results.handed_back.begin(), results.handed_back.end());
        file = *lowest;
        results.handed_back.erase(lowest);
        return true;
    }
    if (results.next == files) return false;
    file = results.next++;
    return true;
}

// The reporter takes the file it waits for when no worker holds it and
// none is left that could take it (all gone, or each waiting for its turn
// after this file): it was handed back, or it is the next not yet taken.
bool take_reported_file(Results& results, std::size_t file)
{
    if (results.working > results.waiting_turn) return false;
    const auto back = std::find(results.handed_back.begin(), results.handed_back.end(), file);
    if (back != results.handed_back.end()) {
        results.handed_back.erase(back);
        return true;
    }
    if (results.next != file) return false;
    ++results.next;
    return true;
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
    Progress progress{platform_is_terminal(stderr), std::chrono::steady_clock::now()};
    Results results;
    results.outcomes.resize(files.size());
    results.ready.assign(files.size(), false);
    results.progress = &progress;
    results.err = err;

    // A worker converts files until none is left. One that finds too little
    // memory, or too few open files, for a file it has shown nothing of gives
    // the file back and stops, so that fewer convert at once: the file is
    // taken again by another worker, or by the reporting thread when no
    // worker is left that could (then its outcome stands).
    const auto work = [&] {
        std::unique_lock<std::mutex> hold(results.lock);
        std::size_t i = 0;
        while (take_file(results, files.size(), i)) {
            hold.unlock();
            FileStream stream{&results, i};
            FileOutcome outcome = convert_file(files[i], answers, out, err, blocks, {&stream, stream_messages});
            hold.lock();
            if (outcome.short_of_resources && !stream.shown) {
                results.handed_back.push_back(i); // room reserved: a worker gives back one file
                break;
            }
            results.outcomes[i] = std::move(outcome);
            results.ready[i] = true;
            results.changed.notify_all();
        }
        --results.working;
        results.changed.notify_all();
    };
    // As many workers as the system lets start, up to the jobs asked for;
    // when not one starts, this thread converts each file before reporting
    // it. Threads started until the system refuses one can leave no memory
    // to convert with (their stacks fill the address space): room is held
    // while they start and let go after.
    std::vector<std::thread> workers;
    const std::size_t jobs = job_count(line);
    results.handed_back.reserve(jobs);
    // Room in the address space, as much as there is up to 64 MiB, held while
    // the workers start: where their stacks would take all of it, the last
    // ones do not start, and those that do find room for their files.
    std::size_t headroom_held = 0;
    void* const headroom = platform_hold_address_room(std::size_t{64} << 20, std::size_t{1} << 20, headroom_held);
    for (std::size_t j = 0; j < jobs; ++j) {
        std::unique_lock<std::mutex> hold(results.lock);
        ++results.working;
        hold.unlock();
        if (!start_worker(workers, work)) {
            hold.lock();
            --results.working;
            break;
        }
    }
    platform_release_address_room(headroom, headroom_held);

    // Each file's lines together, in the order given, whatever order the
    // conversions finish in.
    bool failed = false;
    bool messages = false;
    BatchTotals totals{};
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileOutcome outcome;
        {
            // A worker's outcome, or this thread converts the file itself.
            std::unique_lock<std::mutex> hold(results.lock);
            bool taken = false;
            while (!results.ready[i] && !(taken = take_reported_file(results, i))) {
                results.changed.wait_for(hold, std::chrono::milliseconds(200));
                if (!results.ready[i]) progress.show(i, files.size(), blocks.load(std::memory_order_relaxed));
            }
            if (!taken) {
                outcome = std::move(results.outcomes[i]);
            } else {
                hold.unlock();
                FileStream stream{&results, i};
                outcome = convert_file(files[i], answers, out, err, blocks, {&stream, stream_messages});
                hold.lock();
            }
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
