// The line of totals that ends a batch run of more than one file, as the
// tests expect it (UTF-8; cp866() makes the converter's bytes of it).
#pragma once

#include <string>

inline std::string batch_totals_line(int written, int with_messages, int refused)
{
    return "Итого файлов: " + std::to_string(written + refused) + "; записано: " + std::to_string(written) +
           ", из них с сообщениями: " + std::to_string(with_messages) + "; не записано: " + std::to_string(refused) +
           "\n";
}
