#pragma once
// UTF-8, the encoding the database and Qt keep text in: one code point at a time, for the
// conversions to and from the other encodings.
#include <string>
#include <string_view>

namespace codepage {

void appendUtf8(std::string& out, char32_t codePoint);

// Decodes one UTF-8 sequence at position and moves past it; an invalid one answers U+FFFD and
// moves one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& position);

// Hands each code point of UTF-8 text, decoded as decodeUtf8 does, to onCodePoint.
template <typename OnCodePoint>
void forEachCodePoint(std::string_view text, OnCodePoint&& onCodePoint)
{
    std::size_t position = 0;
    while (position < text.size()) {
        onCodePoint(decodeUtf8(text, position));
    }
}

}  // namespace codepage
