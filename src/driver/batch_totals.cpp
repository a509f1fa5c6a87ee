/*
 * Puts the counts of a batch run into one line of code page 866 text, which run_batch recodes for
 * the screen where it can.
 */
#include "driver/batch_totals.h"

#include <string_view>

namespace {

// Итого файлов:
constexpr std::string_view files_word = "\x88\xe2\xae\xa3\xae \xe4\xa0\xa9\xab\xae\xa2: ";
// ; записано:
constexpr std::string_view written_word = "; \xa7\xa0\xaf\xa8\xe1\xa0\xad\xae: ";
// , из них с сообщениями:
constexpr std::string_view messages_word =
    ", \xa8\xa7 \xad\xa8\xe5 \xe1 \xe1\xae\xae\xa1\xe9\xa5\xad\xa8\xef\xac\xa8: ";
// ; не записано:
constexpr std::string_view refused_word = "; \xad\xa5 \xa7\xa0\xaf\xa8\xe1\xa0\xad\xae: ";

} // namespace

std::string batch_totals_text(const BatchTotals& totals)
{
    std::string text(files_word);
    // Files with messages are already among the written ones, so they are not added: 5 written, 2
    // of them with messages, and 1 refused give 6.
    text += std::to_string(totals.written + totals.refused);
    text += written_word;
    text += std::to_string(totals.written);
    text += messages_word;
    text += std::to_string(totals.with_messages);
    text += refused_word;
    text += std::to_string(totals.refused);
    text += '\n';
    return text;
}
