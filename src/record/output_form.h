// The output form of a coordinate: the value written for a position or an
// arc centre, moved 0.005 mm toward zero before the writer rounds it to two
// decimals, as the programs that read the file expect.
#pragma once

inline double output_form(double position)
{
    if (position > 0) return position - 0.005;
    if (position < 0) return position + 0.005;
    return position;
}
