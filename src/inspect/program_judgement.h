// The judgement of a part program as the converter converts it: the dialect
// verdict and the arc check of clview --program, fed block by block from the
// converter's own block loop, so that the program is read once. Only a tally
// per kind is kept (the first block's place and words, how many blocks hold
// it): the memory stays the same whatever the program's size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "inspect/arc_finding_kinds.h"
#include "inspect/dialect.h"
#include "inspect/line_reading.h"
#include "motion/arc_geometry.h"
#include "record/conversion_state.h"

struct ArcKindTally {
    std::size_t blocks;
    std::size_t line, column; // of the first
    std::string text;         // what the check says of the first
};

struct ProgramJudgement {
    DialectVerdict dialect;
    ArcKindTally arcs[arc_finding_kinds];
    LineCarry carry; // the reading of one block to the next
};

// A block as a watch of the block loop sees it: its words once interpreted
// (its unaltered text, its place, the motion mode in force), and its arc in
// the XY plane with the geometry the loop computed for it, before anything
// is written for the block.
void judge_block_words(ProgramJudgement& judgement, const ConversionState& state);
void judge_arc(ProgramJudgement& judgement, const ConversionState& state, const ArcGeometry& arc);

// Where the program is of another dialect or holds an arc the converter does
// not follow.
bool judgement_found(const ProgramJudgement& judgement);

// One kind found: the verdict's kinds in their rank order, then the arc
// findings.
struct JudgedKind {
    bool arc;         // an arc finding; else a kind of the verdict
    ForeignKind kind; // of the verdict
    ArcFindingKind arc_kind;
    std::size_t line, column, blocks;
    std::string example; // the verdict's: the words that show it, as they stand
    std::string text;    // what clview says of it, not yet printable
};
std::vector<JudgedKind> judged_kinds(const ProgramJudgement& judgement);

// "P.TXT:3: value with a decimal point (X1.5): the converter reads it in
// hundredths: 0.01 mm; in 2 blocks": one line per kind, printable, `name`
// as it is given.
std::vector<std::string> judgement_lines(const std::string& name, const ProgramJudgement& judgement);
