// The verdict on a part program's dialect, first in the check's report.
#pragma once

#include <cstdio>
#include <string>

#include "inspect/dialect.h"

void print_dialect(std::FILE* out, const std::string& program, const DialectVerdict& verdict);
