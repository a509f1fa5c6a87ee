// The output names of the batch form. A directory of part programs is
// converted file by file, so each output is named after the file's own name
// (what follows its last / or \), up to its first dot, then "_t.dat", and
// written beside its input or in the directory asked for: dots in the path
// (../many/, /home/shop.pc/) never cut the name. The dialogue keeps the rule
// its operators have always known (derive_output_name).
#pragma once

#include <string>
#include <string_view>

enum class OutputNaming {
    named,
    no_own_name, // the file's own name is empty or starts with a dot
    too_long,    // the whole output name does not fit the record's field
};

struct BatchOutputName {
    OutputNaming naming;
    std::string name; // when named
};

// The suffixes of the two formats: the cutter-location file and G-code.
inline constexpr std::string_view cl_file_suffix = "_t.dat";
inline constexpr std::string_view ngc_file_suffix = ".ngc";

// `output_dir` empty: beside the input.
BatchOutputName batch_output_name(const std::string& input_name, const std::string& output_dir,
                                  std::string_view suffix = cl_file_suffix);
