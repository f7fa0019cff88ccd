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

}  // namespace codepage
