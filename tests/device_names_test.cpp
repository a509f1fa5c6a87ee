// The names Windows keeps for its devices, known by the last component of a
// path whatever its case and extension.
#include <gtest/gtest.h>

#include "platform/device_names.h"
#include "support/case_name.h"

namespace {

// Checks names_a_windows_device against a table of paths, each paired with the expected answer,
// through one parameterized test. The rows that must be false matter as much as the true ones,
// since they keep ordinary part names usable.
struct NameCase {
    const char* name;
    const wchar_t* file;
    bool device;
};

class DeviceNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeviceNames, AreKnownByTheirLastComponent)
{
    EXPECT_EQ(names_a_windows_device(GetParam().file), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceNames,
    ::testing::Values(
        NameCase{"nul", L"NUL", true}, NameCase{"nul_with_an_extension", L"NUL.TXT", true},
        NameCase{"lower_case", L"aux.txt", true}, NameCase{"two_extensions", L"CON.A.B", true},
        NameCase{"blanks_before_the_dot", L"PRN  .TXT", true}, NameCase{"in_a_folder", L"C:\\PARTS\\COM1.TXT", true},
        NameCase{"after_a_forward_slash", L"PARTS/lpt9", true}, NameCase{"after_a_drive", L"C:com3.nc", true},
        NameCase{"superscript_port", L"COM\u00B9.TXT", true}, NameCase{"console_input", L"CONIN$", true},
        NameCase{"console_output", L"conout$.x", true}, NameCase{"a_folder_named_nul", L"NUL\\PART.TXT", false},
        NameCase{"longer_name", L"NULL.TXT", false}, NameCase{"port_ten", L"COM10.TXT", false},
        NameCase{"name_before_the_device", L"XAUX.TXT", false}, NameCase{"plain_part", L"PART1.TXT", false},
        NameCase{"com_alone", L"COM.TXT", false}, NameCase{"empty", L"", false},
        // Port 0 and the superscript three are ports too, for COM as for LPT.
        NameCase{"port_zero", L"COM0", true}, NameCase{"printer_port_zero", L"LPT0.TXT", true},
        NameCase{"superscript_three", L"COM\u00B3", true},
        NameCase{"printer_superscript_three", L"LPT\u00B3.TXT", true}),
    case_name<NameCase>);

} // namespace
