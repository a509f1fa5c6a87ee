// The last line of a batch run of several files, on standard error: how
// many were written, how many of those with messages, how many refused, so
// that the end of a long run says at a glance whether to look back.
#pragma once

#include <cstddef>
#include <string>

struct BatchTotals {
    std::size_t written;       // status 0 or 3: the output file is there
    std::size_t with_messages; // of those, status 3
    std::size_t refused;       // status 1: nothing written
};

// The line in code page 866, as the converter's other texts:
// Итого файлов: 5; записано: 4, из них с сообщениями: 1; не записано: 1\n
std::string batch_totals_text(const BatchTotals& totals);
