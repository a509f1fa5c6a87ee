// The console of a converter run as the operator sees it, built from the
// Russian texts written here in UTF-8 and turned into cp866 bytes.
#pragma once

#include <string>

#include "support/run_binary.h"

// The dialogue's questions and closing lines as the operator reads them, UTF-8.
inline const std::string asks_input_name = "\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n";
inline const std::string asks_controller =
    "Выберите номер стойки ЧПУ:\n   H33           1\n   H55           2\n   ------------->";
inline const std::string asks_tool = "Введите имя инструмента:\n";
inline const std::string asks_start_point = "Введите координаты начальной точки:\n";
inline const std::string written_before_name = "\nФайл ";
inline const std::string written_after_name = " записан на диск!\nДля продолжения нажмите любую клавишу!\n";

inline std::string dialogue_prompts()
{
    return cp866(asks_input_name + asks_controller + asks_tool + asks_start_point + "x=y=z=");
}

inline std::string closing_lines(const std::string& output_name)
{
    return cp866(written_before_name) + output_name + cp866(written_after_name);
}

// A completed run: the dialogue, the block messages, the closing lines.
inline std::string completed_console(const std::string& output_name, const std::string& block_messages = "")
{
    return dialogue_prompts() + block_messages + closing_lines(output_name);
}

// The opening lines of every cutter-location file.
inline std::string cl_opening(const std::string& tool, const std::string& from)
{
    return "3 3##\r\n      TOOLNO/" + tool + "\r\n      FROM/" + from + "\r\n";
}

inline const std::string cl_end = "      FINI";

struct Conversion {
    int exit_status;
    std::string console;
    std::string file; // the whole cutter-location file
};

// Converts `program` as PART1.TXT with the replies that follow the file name
// (controller, tool, start point).
inline Conversion convert(const std::string& program, const std::string& replies)
{
    ScratchDir dir;
    dir.write("PART1.TXT", program);
    BinaryRun run = run_binary(dir.path, "PART1.TXT " + replies + "\n");
    return {run.exit_status, run.console, dir.read("PART1_t.dat")};
}
