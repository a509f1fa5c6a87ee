// clview: shows and checks a cutter-location file of nc2cl: a summary, a
// statement-by-statement comparison with a conversion of its part program,
// the arc blocks the converter writes without a word, and a picture.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/standard_streams.h"
#include "clfile/cl_reader.h"
#include "clview/check_program.h"
#include "clview/options.h"
#include "clview/picture.h"
#include "clview/report_text.h"
#include "clview/summary.h"
#include "clview/svg_picture.h"

namespace {

constexpr int status_clean = 0;
constexpr int status_reported = 1;
constexpr int status_error = 2;

// `message` may quote names and bytes of any kind: they are made printable.
int fail(const std::string& message, const std::string& excerpt = {})
{
    std::fflush(stdout);
    std::fprintf(stderr, "clview: %s\n", printable(message).c_str());
    if (!excerpt.empty()) std::fprintf(stderr, "    the line: %s\n", printable(excerpt).c_str());
    return status_error;
}

bool read_file(const std::string& name, ClFile& cl, std::string& error, std::string& excerpt)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(name, ignored)) {
        error = name + " is a directory, not a cutter-location file";
        return false;
    }
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + name;
        return false;
    }
    ClReadError read_error{};
    const bool read = read_cl_file(file, cl, read_error);
    std::fclose(file);
    if (read) return true;
    error = name + ":" + (read_error.line > 0 ? std::to_string(read_error.line) + ":" : std::string()) + " " +
            read_error.message;
    excerpt = read_error.excerpt;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    use_binary_standard_streams();
    Options options{};
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        fail(error);
        std::fputs(usage_text, stderr);
        return status_error;
    }
    if (options.help) {
        std::fputs(help_text, stdout);
        return status_clean;
    }

    ClFile cl{};
    std::string excerpt;
    if (!read_file(options.file, cl, error, excerpt)) return fail(error, excerpt);
    const ClSummary summary = summarise(cl);
    print_summary(stdout, options.file, summary);

    int status = status_clean;
    std::unique_ptr<ProgramCheck> check;
    if (!options.program.empty()) {
        CheckSettings settings{options.program, options.controller, options.start_given,
                               options.start_x, options.start_y,    options.start_z};
        check = std::make_unique<ProgramCheck>();
        if (!check_program(cl, settings, *check, error)) return fail(error);
        print_check(stdout, options.program, cl, *check);
        if (check_found_something(*check)) status = status_reported;
    }

    if (!options.svg.empty()) {
        const Picture picture = picture_of(options.file, cl, summary, options.program, check.get());
        if (!write_text_file(options.svg, svg_document(picture), error)) return fail(error);
        std::printf("\nPicture written to %s\n", printable(options.svg).c_str());
    }
    return status;
}
