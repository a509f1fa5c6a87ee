#include "record/console.h"

void console_attach(Console& console, std::FILE* out, TextRecoder recoder)
{
    console.out = out;
    console.recoder = recoder;
    console.collected = nullptr;
    console.source_name = nullptr;
}

void console_collect(Console& console, std::string* collected, TextRecoder recoder, const char* source_name)
{
    console.out = nullptr;
    console.recoder = recoder;
    console.collected = collected;
    console.source_name = source_name;
}

void console_text(Console& console, std::string_view text)
{
    if (console.collected == nullptr && console.out == nullptr) return;
    std::string recoded;
    if (console.recoder.recode != nullptr && console.recoder.recode(console.recoder.context, text, recoded)) {
        text = recoded;
    }
    console_bytes(console, text);
}

void console_bytes(Console& console, std::string_view bytes)
{
    if (console.collected != nullptr) console.collected->append(bytes);
    else if (console.out != nullptr) std::fwrite(bytes.data(), 1, bytes.size(), console.out);
}

void console_flush(Console& console)
{
    if (console.out != nullptr) std::fflush(console.out);
}
