#pragma once
// UTF-16, the encoding of ODBC's wide calls (in the machine's byte order), to and from the
// UTF-8 the database keeps.
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

// Nothing when the text holds a surrogate without its pair: it stands for no character.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// Bytes that are not UTF-8 become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace codepage
