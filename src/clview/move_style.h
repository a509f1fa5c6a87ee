// How a move of the picture is drawn: each kind has its colour and width,
// and the kinds are laid over each other in this order.
#pragma once

enum class MoveStyle : int {
    straight, // a straight move
    arc,      // a chain point or the end point of an arc
    reported, // a move of a reported block
};

inline constexpr int move_style_count = 3;

inline int style_index(MoveStyle style) { return static_cast<int>(style); }
