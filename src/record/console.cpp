#include "record/console.h"

void console_attach(Console& console, std::FILE* out, TextRecoder recoder)
{
    console.out = out;
    console.recoder = recoder;
}

void console_text(Console& console, std::string_view text)
{
    if (console.out == nullptr) return;
    if (console.recoder.write != nullptr) console.recoder.write(console.recoder.context, console.out, text);
    else std::fwrite(text.data(), 1, text.size(), console.out);
}

void console_bytes(Console& console, std::string_view bytes)
{
    if (console.out != nullptr) std::fwrite(bytes.data(), 1, bytes.size(), console.out);
}

void console_flush(Console& console)
{
    if (console.out != nullptr) std::fflush(console.out);
}
