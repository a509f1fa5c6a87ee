// nc2cl: converts an NC part program of the H33 and H55 controllers into a
// cutter-location file. Everything comes from the console dialogue; command
// line arguments are ignored.
#include <cstdio>
#include <memory>

#include "driver/run_conversion.h"

int main()
{
    auto state = std::make_unique<ConversionState>();
    return run_conversion(*state, stdin, stdout, system_run_actions());
}
