// What the arc check found for one block, in the words of its reports: one
// text per finding, so that every tool that names an arc the converter does
// not follow says the same thing.
#pragma once

#include <string>
#include <vector>

#include "inspect/arc_check.h"

// The findings of a block that starts at (start_x, start_y), in the order
// the reports give them: no centre, end off the circle, more than one
// circle, a chain that stops short.
std::vector<std::string> arc_findings_texts(const ArcFindings& findings, const ArcGeometry& arc, double start_x,
                                            double start_y);
