/*
 * Wraps a BlockWatch around another: an interpreted block goes to the writer first, then its new
 * notes go to the console, and then the inner watch, if there is one, has its turn and its answer
 * decides. The watch keeps a pointer to the NgcWatch, which must outlive it.
 */
#include "ngc/ngc_watch.h"

#include "inspect/report_text.h"
#include "record/source_location.h"

namespace {

bool block_interpreted(void* context, const ConversionState& state)
{
    NgcWatch& ngc = *static_cast<NgcWatch*>(context);
    ngc_block(ngc.writer, state);
    ngc_tell_notes(ngc);
    const BlockWatch* inner = ngc.inner;
    return inner == nullptr || inner->interpreted == nullptr || inner->interpreted(inner->context, state);
}

void block_emitted(void* context, const ConversionState& state)
{
    NgcWatch& ngc = *static_cast<NgcWatch*>(context);
    const BlockWatch* inner = ngc.inner;
    if (inner != nullptr && inner->emitted != nullptr) inner->emitted(inner->context, state);
}

} // namespace

BlockWatch ngc_block_watch(NgcWatch& ngc) { return {&ngc, block_interpreted, block_emitted}; }

// notes_told marks how far the notes have been printed, so repeated calls do not repeat them: with
// 2 told and 3 present, only notes[2] is printed. Notes must therefore only be appended.
void ngc_tell_notes(NgcWatch& ngc)
{
    Console& console = ngc.state->console;
    const std::vector<NgcNote>& notes = ngc.writer.notes;
    for (; ngc.notes_told < notes.size(); ++ngc.notes_told) {
        const NgcNote& n = notes[ngc.notes_told];
        ++ngc.state->block_messages;
        console_bytes(console, located_message(ngc.program, n.line, n.column, printable(n.text)));
        console_bytes(console, "\n");
        if (n.line == 0 && dialect_foreign(ngc.writer.dialect)) {
            for (const std::string& line : dialect_lines(ngc.program, ngc.writer.dialect)) {
                console_bytes(console, printable(line));
                console_bytes(console, "\n");
            }
        }
    }
}
