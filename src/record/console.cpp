/*
 * Sends what the converter says either to a stream or into a string, as console_attach or
 * console_collect set it up. Each kind of text is first recoded by its own function of the
 * recoder, and put then appends it or writes it out. Where that function is missing or fails, the
 * bytes go on unchanged.
 */
#include "record/console.h"

void console_attach(Console& console, std::FILE* out, TextRecoder recoder)
{
    console.out = out;
    console.recoder = recoder;
    console.collected = nullptr;
    console.overflow = {};
    console.source_name = nullptr;
}

void console_collect(Console& console, std::string* collected, TextRecoder recoder, const char* source_name,
                     ConsoleOverflow overflow)
{
    console.out = nullptr;
    console.recoder = recoder;
    console.collected = collected;
    console.overflow = overflow;
    console.source_name = source_name;
}

namespace {

void put(Console& console, std::string_view text)
{
    if (console.collected != nullptr) {
        console.collected->append(text);
        // The size is tested after appending, so the string can pass the bound: 65530 bytes and 10
        // more make 65540, and it is handed over. What `take` leaves in it counts towards the next
        // test.
        if (console.overflow.take != nullptr && console.collected->size() >= console_overflow_bytes)
            console.overflow.take(console.overflow.context, *console.collected);
    } else if (console.out != nullptr)
        screen_write(console.recoder, console.out, text);
}

} // namespace

void screen_write(const TextRecoder& recoder, std::FILE* out, std::string_view text)
{
    if (recoder.write != nullptr)
        recoder.write(recoder.context, out, text);
    else
        std::fwrite(text.data(), 1, text.size(), out);
}

void console_text(Console& console, std::string_view text)
{
    if (console.collected == nullptr && console.out == nullptr) return;
    // Declared out here because `text` may come to view it, and it has to live until put returns.
    std::string recoded;
    if (console.recoder.recode != nullptr && console.recoder.recode(console.recoder.context, text, recoded)) {
        text = recoded;
    }
    put(console, text);
}

namespace {

void put_outside(Console& console, bool (*recode)(void*, std::string_view, std::string&), std::string_view bytes)
{
    if (console.collected == nullptr && console.out == nullptr) return;
    std::string recoded;
    if (recode != nullptr && recode(console.recoder.context, bytes, recoded)) bytes = recoded;
    put(console, bytes);
}

} // namespace

void console_bytes(Console& console, std::string_view bytes)
{
    put_outside(console, console.recoder.recode_outside, bytes);
}

void console_program_text(Console& console, std::string_view bytes)
{
    put_outside(console, console.recoder.recode_program_text, bytes);
}

void console_flush(Console& console)
{
    if (console.out != nullptr) std::fflush(console.out);
}
