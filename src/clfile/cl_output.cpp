/*
 * Collects output bytes in one buffer and passes them on in order to a sink, else to a file, else
 * to nowhere. Attaching comes first; closing or abandoning hands over the remainder.
 */
#include "clfile/cl_output.h"

namespace {

void hand_to_file(ClOutput& out)
{
    if (out.used != 0 && out.sink != nullptr) {
        out.sink(out.sink_context, out.buffer, out.used);
    } else if (out.used != 0 && !out.failed && out.file != nullptr) {
        // After a short write later bytes are dropped, yet the buffer is still emptied, so writers
        // can carry on until the close reports the failure.
        if (std::fwrite(out.buffer, 1, out.used, out.file) != out.used) out.failed = true;
    }
    out.used = 0;
}

} // namespace

void cl_output_attach(ClOutput& out, std::FILE* file)
{
    out.file = file;
    out.failed = false;
    out.used = 0;
    out.z_length = 0;
    out.sink = nullptr;
    out.sink_context = nullptr;
    // The buffer above is the only one: the stream's own would copy every byte twice.
    if (file != nullptr) std::setvbuf(file, nullptr, _IONBF, 0);
}

void cl_output_attach_sink(ClOutput& out, void (*sink)(void* context, const char* bytes, std::size_t size),
                           void* context)
{
    // This must come first, as it clears the sink fields.
    cl_output_attach(out, nullptr);
    out.sink = sink;
    out.sink_context = context;
}

void cl_make_room(ClOutput& out) { hand_to_file(out); }

bool cl_output_close(ClOutput& out)
{
    hand_to_file(out);
    // Without a file the answer is false, even when a sink took every byte.
    if (out.file == nullptr) return false;
    if (std::fflush(out.file) != 0) out.failed = true;
    if (std::fclose(out.file) != 0) out.failed = true;
    out.file = nullptr;
    return !out.failed;
}

void cl_output_abandon(ClOutput& out)
{
    hand_to_file(out);
    if (out.file != nullptr) std::fclose(out.file);
    out.file = nullptr;
}
