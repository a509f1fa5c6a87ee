// What a converter run can have said on its console: the converter's own
// texts in one of the orders a run produces them, and nothing else. Block
// messages (bad feed code, full circle with its block, XZ/YZ warnings naming
// the output file) may stand between the dialogue and the closing lines.
// Standard library and the converter's texts only: the fuzz targets use it too.
#pragma once

#include <string>
#include <string_view>

enum class ConsoleOutcome {
    malformed,          // not a console the converter can write
    name_too_long,      // refused after the first question
    input_not_found,    // likewise
    output_not_created, // likewise
    input_ended,        // the dialogue up to a question, then the end-of-input message
    read_error,         // the whole dialogue, block messages, the read-error message
    output_not_written, // the whole dialogue, block messages, the write-failure message
    completed,          // the whole dialogue, block messages, the closing lines
};

// Reads `console` as the console of one run whose output file is called
// `output_name` (only needed once the output is open). `fault` tells where
// it stops being the converter's text when the outcome is malformed.
// `block_messages`, when given, tells whether any block message stood there.
ConsoleOutcome console_outcome(std::string_view console, std::string_view output_name, std::string& fault,
                               bool* block_messages = nullptr);

const char* outcome_name(ConsoleOutcome outcome);
