// Console texts of the converter, as code page 866 bytes (the shop's consoles
// show cp866). The Russian of each text stands in the comment above it.
#pragma once

#include <string_view>

// A text without the line ends around it, for a message on one line.
inline constexpr std::string_view text_on_one_line(std::string_view text)
{
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// \nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n
inline constexpr std::string_view prompt_input_name =
    "\n\x82\x82\x85\x84\x88\x92\x85 \x88\x8c\x9f \x82\x95\x8e\x84\x8d\x8e\x83\x8e \x94\x80\x89\x8b\x80:\n";

//  Входной файл не найден!\n
inline constexpr std::string_view msg_input_not_found =
    " \x82\xe5\xae\xa4\xad\xae\xa9 \xe4\xa0\xa9\xab \xad\xa5 \xad\xa0\xa9\xa4\xa5\xad!\n";

//  Слишком длинное имя входного файла!\n
inline constexpr std::string_view msg_input_name_too_long =
    " \x91\xab\xa8\xe8\xaa\xae\xac \xa4\xab\xa8\xad\xad\xae\xa5 \xa8\xac\xef \xa2\xe5\xae\xa4\xad\xae\xa3\xae \xe4\xa0\xa9\xab\xa0!\n";

// Не может записать выходной файл !\n
inline constexpr std::string_view msg_output_not_written =
    "\x8d\xa5 \xac\xae\xa6\xa5\xe2 \xa7\xa0\xaf\xa8\xe1\xa0\xe2\xec \xa2\xeb\xe5\xae\xa4\xad\xae\xa9 \xe4\xa0\xa9\xab !\n";

// The output name leads to the part program itself (a link, a second name
// of the file): writing it would destroy the program before it is read.
//  Выходной файл совпадает с входным!\n
inline constexpr std::string_view msg_output_is_input =
    " \x82\xeb\xe5\xae\xa4\xad\xae\xa9 \xe4\xa0\xa9\xab \xe1\xae\xa2\xaf\xa0\xa4\xa0\xa5\xe2 \xe1 \xa2\xe5\xae\xa4\xad\xeb\xac!\n";

// Ошибка чтения входного файла!\n
inline constexpr std::string_view msg_input_read_error =
    "\x8e\xe8\xa8\xa1\xaa\xa0 \xe7\xe2\xa5\xad\xa8\xef \xa2\xe5\xae\xa4\xad\xae\xa3\xae \xe4\xa0\xa9\xab\xa0!\n";

// Выберите номер стойки ЧПУ:\n   H33           1\n   H55           2\n   ------------->
inline constexpr std::string_view prompt_controller =
    "\x82\xeb\xa1\xa5\xe0\xa8\xe2\xa5 \xad\xae\xac\xa5\xe0 \xe1\xe2\xae\xa9\xaa\xa8 \x97\x8f\x93:\n   H33           1\n   H55           2\n   ------------->";

// Введите имя инструмента:\n
inline constexpr std::string_view prompt_tool_name =
    "\x82\xa2\xa5\xa4\xa8\xe2\xa5 \xa8\xac\xef \xa8\xad\xe1\xe2\xe0\xe3\xac\xa5\xad\xe2\xa0:\n";

// Введите координаты начальной точки:\n
inline constexpr std::string_view prompt_start_point =
    "\x82\xa2\xa5\xa4\xa8\xe2\xa5 \xaa\xae\xae\xe0\xa4\xa8\xad\xa0\xe2\xeb \xad\xa0\xe7\xa0\xab\xec\xad\xae\xa9 \xe2\xae\xe7\xaa\xa8:\n";

// \nФайл
inline constexpr std::string_view msg_file_written_before_name = "\n\x94\xa0\xa9\xab ";

//  записан на диск!\n
inline constexpr std::string_view msg_file_written_after_name =
    " \xa7\xa0\xaf\xa8\xe1\xa0\xad \xad\xa0 \xa4\xa8\xe1\xaa!\n";

// Для продолжения нажмите любую клавишу!\n
inline constexpr std::string_view msg_press_any_key =
    "\x84\xab\xef \xaf\xe0\xae\xa4\xae\xab\xa6\xa5\xad\xa8\xef \xad\xa0\xa6\xac\xa8\xe2\xa5 \xab\xee\xa1\xe3\xee \xaa\xab\xa0\xa2\xa8\xe8\xe3!\n";

// WARNING!: в UP есть G18(XZ)-файл
inline constexpr std::string_view msg_xz_arc_before_name =
    "WARNING!: \xa2 UP \xa5\xe1\xe2\xec G18(XZ)-\xe4\xa0\xa9\xab ";

// WARNING!: в UP есть G19(YZ)-файл
inline constexpr std::string_view msg_yz_arc_before_name =
    "WARNING!: \xa2 UP \xa5\xe1\xe2\xec G19(YZ)-\xe4\xa0\xa9\xab ";

//  использовать нельзя!)\n
inline constexpr std::string_view msg_plane_arc_after_name =
    " \xa8\xe1\xaf\xae\xab\xec\xa7\xae\xa2\xa0\xe2\xec \xad\xa5\xab\xec\xa7\xef!)\n";

// Неверно задана подача!\n
inline constexpr std::string_view msg_bad_feed_code =
    "\x8d\xa5\xa2\xa5\xe0\xad\xae \xa7\xa0\xa4\xa0\xad\xa0 \xaf\xae\xa4\xa0\xe7\xa0!\n";

// \nОшибка!!! Полная окружность:\n
inline constexpr std::string_view msg_full_circle =
    "\n\x8e\xe8\xa8\xa1\xaa\xa0!!! \x8f\xae\xab\xad\xa0\xef \xae\xaa\xe0\xe3\xa6\xad\xae\xe1\xe2\xec:\n";

// Удалите данный кадр из UP-программы!!!\n
inline constexpr std::string_view msg_remove_block =
    "\x93\xa4\xa0\xab\xa8\xe2\xa5 \xa4\xa0\xad\xad\xeb\xa9 \xaa\xa0\xa4\xe0 \xa8\xa7 UP-\xaf\xe0\xae\xa3\xe0\xa0\xac\xac\xeb!!!\n";

// The replies of an operator at a terminal, asked again after a slip, and
// the end of the input before a reply.

//  Ввод прерван: нет ответа на вопрос!\n
inline constexpr std::string_view msg_input_ended =
    " \x82\xa2\xae\xa4 \xaf\xe0\xa5\xe0\xa2\xa0\xad: \xad\xa5\xe2 \xae\xe2\xa2\xa5\xe2\xa0 \xad\xa0 \xa2\xae\xaf\xe0\xae\xe1!\n";

// Неверно задан номер стойки! Введите 1 или 2.\n
inline constexpr std::string_view msg_bad_controller =
    "\x8d\xa5\xa2\xa5\xe0\xad\xae \xa7\xa0\xa4\xa0\xad \xad\xae\xac\xa5\xe0 \xe1\xe2\xae\xa9\xaa\xa8! \x82\xa2\xa5\xa4\xa8\xe2\xa5 1 \xa8\xab\xa8 2.\n";

// Неверно задано имя инструмента! Введите буквы кодовой страницы 866.\n
inline constexpr std::string_view msg_bad_tool_name =
    "\x8d\xa5\xa2\xa5\xe0\xad\xae \xa7\xa0\xa4\xa0\xad\xae \xa8\xac\xef \xa8\xad\xe1\xe2\xe0\xe3\xac\xa5\xad\xe2\xa0! "
    "\x82\xa2\xa5\xa4\xa8\xe2\xa5 \xa1\xe3\xaa\xa2\xeb \xaa\xae\xa4\xae\xa2\xae\xa9 \xe1\xe2\xe0\xa0\xad\xa8\xe6\xeb 866.\n";

// Неверно задана координата! Введите число.\n
inline constexpr std::string_view msg_bad_coordinate =
    "\x8d\xa5\xa2\xa5\xe0\xad\xae \xa7\xa0\xa4\xa0\xad\xa0 \xaa\xae\xae\xe0\xa4\xa8\xad\xa0\xe2\xa0! \x82\xa2\xa5\xa4\xa8\xe2\xa5 \xe7\xa8\xe1\xab\xae.\n";

// A decimal comma typed at a terminal: the number is read up to the comma.
// Неверно задана координата! Дробную часть отделяйте точкой: 1.5, не 1,5.\n
inline constexpr std::string_view msg_decimal_comma =
    "\x8d\xa5\xa2\xa5\xe0\xad\xae \xa7\xa0\xa4\xa0\xad\xa0 \xaa\xae\xae\xe0\xa4\xa8\xad\xa0\xe2\xa0! "
    "\x84\xe0\xae\xa1\xad\xe3\xee \xe7\xa0\xe1\xe2\xec \xae\xe2\xa4\xa5\xab\xef\xa9\xe2\xa5 \xe2\xae\xe7\xaa\xae\xa9: 1.5, "
    "\xad\xa5 1,5.\n";

// Why a part program named in the batch form or typed at a terminal cannot
// be opened, and names the batch form cannot use.

//  Входной файл - это каталог!\n
inline constexpr std::string_view msg_input_is_a_directory =
    " \x82\xe5\xae\xa4\xad\xae\xa9 \xe4\xa0\xa9\xab - \xed\xe2\xae \xaa\xa0\xe2\xa0\xab\xae\xa3!\n";

//  Нет доступа к входному файлу!\n
inline constexpr std::string_view msg_input_not_readable =
    " \x8d\xa5\xe2 \xa4\xae\xe1\xe2\xe3\xaf\xa0 \xaa \xa2\xe5\xae\xa4\xad\xae\xac\xe3 \xe4\xa0\xa9\xab\xe3!\n";

//  Из имени входного файла не получается имя выходного!\n
inline constexpr std::string_view msg_no_output_name =
    " \x88\xa7 \xa8\xac\xa5\xad\xa8 \xa2\xe5\xae\xa4\xad\xae\xa3\xae \xe4\xa0\xa9\xab\xa0 \xad\xa5 \xaf\xae\xab\xe3\xe7\xa0\xa5\xe2\xe1\xef \xa8\xac\xef "
    "\xa2\xeb\xe5\xae\xa4\xad\xae\xa3\xae!\n";

//  Слишком длинное имя выходного файла!\n
inline constexpr std::string_view msg_output_name_too_long =
    " \x91\xab\xa8\xe8\xaa\xae\xac \xa4\xab\xa8\xad\xad\xae\xa5 \xa8\xac\xef \xa2\xeb\xe5\xae\xa4\xad\xae\xa3\xae \xe4\xa0\xa9\xab\xa0!\n";

// В UP-программе нет ни одного кадра!\n
inline constexpr std::string_view msg_no_block =
    "\x82 UP-\xaf\xe0\xae\xa3\xe0\xa0\xac\xac\xa5 \xad\xa5\xe2 \xad\xa8 \xae\xa4\xad\xae\xa3\xae \xaa\xa0\xa4\xe0\xa0!\n";

// The one-line block messages of the batch form say what the block holds.

//  не в диапазонах H33: 0, 300 < F <= 4000, F > 4300
inline constexpr std::string_view msg_feed_code_bands =
    " \xad\xa5 \xa2 \xa4\xa8\xa0\xaf\xa0\xa7\xae\xad\xa0\xe5 H33: 0, 300 < F <= 4000, F > 4300";

//  Кадр:
inline constexpr std::string_view msg_block_before_text = " \x8a\xa0\xa4\xe0:";
