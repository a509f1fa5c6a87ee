// What the converter says of the part program it has converted, where the
// judgement found something: in the batch form one diagnostic per kind,
// "NAME:LINE: ...", in clview's words; at a terminal one Russian line per kind.
#pragma once

#include <string>

#include "conversion/block_loop.h"
#include "inspect/program_judgement.h"
#include "record/console.h"

// A watch of the block loop that judges every block as it is interpreted
// and hands it on to `then`, when there is one.
struct JudgingWatch {
    ProgramJudgement* judgement;
    const BlockWatch* then;
};
BlockWatch judging_watch(JudgingWatch& watch);

// One line per kind, "NAME:LINE: ...", `shown_name` as the console shows it.
void report_judgement_lines(Console& console, const std::string& shown_name, const ProgramJudgement& judgement);

// One line per kind in Russian, "Внимание! Строка 3: ..., кадров: 2".
void report_judgement_russian(Console& console, const ProgramJudgement& judgement);
