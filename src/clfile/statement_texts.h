// Fixed texts of the cutter-location statements. The writer and the reader of
// the file share them, so that what one writes the other accepts.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr std::string_view header_text = "3 3##";
inline constexpr std::string_view tool_word = "      TOOLNO/";
inline constexpr std::string_view start_word = "      FROM/";
inline constexpr std::string_view feed_word = "      FEDRAT/";
inline constexpr std::string_view point_word = "      GOTO/";
inline constexpr std::string_view circle_word = "      SURFACE/";
inline constexpr std::string_view clockwise_axis_text = "0.00,0.00,-1.00";
inline constexpr std::string_view counter_clockwise_axis_text = "0.00,0.00,1.00";
inline constexpr std::string_view end_text = "      FINI";
inline constexpr std::string_view line_end = "\r\n";

// The longest tool name of a TOOLNO/ statement, the dialogue's 39
// characters: every way into a conversion cuts a longer one there
// (set_tool_name), and the reader refuses one beyond it.
inline constexpr std::size_t tool_name_limit = 39;

// Decimals of the values of each statement.
inline constexpr int coordinate_decimals = 2;
inline constexpr int feed_decimals = 1;
inline constexpr int clockwise_radius_decimals = 4;
inline constexpr int counter_clockwise_radius_decimals = 2;
