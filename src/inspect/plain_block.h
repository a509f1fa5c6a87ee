// The common block of the converter's own dialect, told without a reading
// of its letters: capitals of the words the converter reads, whole numbers,
// the codes G0 to G4 and G17 to G19, and no move to zero. Such a block shows
// nothing of another dialect, so that the verdict can pass it by at the cost
// of one look at its bytes.
#pragma once

#include <string_view>

// True only where the dialect verdict finds nothing in the block: no
// construct, no G91, no straight move to zero. False says nothing: the
// block must be read. `arc_mode`: G2 or G3 in force after the block's words.
bool plain_block(std::string_view text, bool arc_mode);
