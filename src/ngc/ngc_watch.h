// The G-code writer riding along the converter's block loop: every block is
// handed to it as soon as its words are read, and what it has to say goes to
// the part program's diagnostics as NAME:LINE: message.
#pragma once

#include <string>

#include "conversion/block_loop.h"
#include "ngc/ngc_writer.h"

struct NgcWatch {
    NgcWriter writer;
    ConversionState* state;
    std::string program;     // the part program's name in messages
    const BlockWatch* inner; // a watch of the caller's own, or null
    std::size_t notes_told;
};

// A watch that writes `ngc` block by block and then lets `ngc.inner` see the block.
BlockWatch ngc_block_watch(NgcWatch& ngc);

// The notes not yet told, and, for a program of another dialect, its verdict.
void ngc_tell_notes(NgcWatch& ngc);
