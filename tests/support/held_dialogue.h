// Runs of the dialogue held part way, to watch the temporary file it makes:
// the dialogue started with its replies on a pipe that the test holds open,
// and the names that stand beside the known ones while a run goes on.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/pty_run.h"
#include "support/run_binary.h"

struct HeldDialogue {
    pid_t child = -1;
    int replies = -1; // the write end of the replies' pipe; -1 when it could not be made
};

// The dialogue started in `dir` with no terminal, in a session of its own,
// its standard output to `console` (a file that exists) and its standard
// input the pipe whose write end the test holds: it waits at each question
// until the test writes a reply.
HeldDialogue start_held_dialogue(const ScratchDir& dir, const char* console);

// The names of `dir` other than `known`: a temporary file, while one is there.
std::vector<std::string> other_names(const ScratchDir& dir, const std::vector<std::string>& known);

// Waits, reading what the terminal shows, until a file beside `known`
// appears in `dir`; false when the run ends or ten seconds pass first.
bool wait_for_temporary(PtyRun& run, const ScratchDir& dir, const std::vector<std::string>& known);
