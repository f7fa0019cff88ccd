/*
 * Converts between UTF-16 and UTF-8 by way of code points: UTF-16 surrogate pairs are joined here
 * and encoded by appendUtf8, while UTF-8 is decoded by forEachCodePoint and code points above
 * U+FFFF are split back into a pair.
 */
#include "Utf16.h"

#include "Utf8.h"

namespace codepage {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<std::string> utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A low surrogate is valid only right after a high one, which consumes it, so one met here
        // stands alone and the whole conversion fails.
        if (isLowSurrogate(unit))
            return std::nullopt;
        if (!isHighSurrogate(unit)) {
            appendUtf8(out, unit);
            continue;
        }
        if (i + 1 == text.size() || !isLowSurrogate(text[i + 1]))
            return std::nullopt;
        // Each unit gives ten bits: D83D DE00 makes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
        ++i;
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    forEachCodePoint(text, [&out](char32_t codePoint) {
        if (codePoint < 0x10000) {
            out.push_back(static_cast<char16_t>(codePoint));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        }
    });
    return out;
}

}  // namespace codepage
