// The picture as an SVG document: fitted to the path's extent in X and Y
// with Y pointing up, on a millimetre grid of 1, 2 or 5 times a power of ten
// with labelled axes and a scale bar; moves as lines, arc chains as
// polylines in their own colour over their faint circles, reported blocks in
// the warning colour.
#pragma once

#include <string>

#include "clview/picture.h"

std::string svg_document(const Picture& picture);
