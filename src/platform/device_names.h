// The names Windows keeps for its devices: CON, PRN, AUX, NUL, COM1-COM9 and
// LPT1-LPT9 (and CONIN$, CONOUT$) open the device, not a file, whatever
// extension follows and in whichever folder, so that reading AUX.TXT waits
// for a serial line for ever. Known on every system, for its tests.
#pragma once

#include <string>

// Whether the last component of `name` (after the last \, / or drive colon)
// is such a device name, in any case, with or without an extension.
bool names_a_windows_device(const std::wstring& name);
