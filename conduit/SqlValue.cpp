/*
 * Turns an SqlValue into the Jet literal shown in the log by visiting the variant with Literal,
 * one overload for each alternative. DateValue and DateTimeValue write unpadded dates, while
 * StampValue uses the zero-padded DateText, so the same day appears as 2024-3-5 in one form and
 * 2024-03-05 in the other.
 */
#include "SqlValue.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

// "y-m-d", as the date literals of the conduit's statements have always written it.
std::string unpaddedDate(const DateValue& date)
{
    char text[48];
    // Example: year 2024, month 3, day 5 gives "2024-3-5".
    std::snprintf(text, sizeof text, "%d-%d-%d", date.year, date.month, date.day);
    return text;
}

std::string textLiteral(const std::string& text)
{
    std::string literal = "'";
    for (char c : text) {
        literal += c;
        // Each quote is doubled: O'Hara becomes 'O''Hara'.
        if (c == '\'')
            literal += '\'';
    }
    return literal + "'";
}

std::string doubleLiteral(double value)
{
    char text[400];  // the largest double has 309 digits before the point
    // Fixed format with six decimals: 2.5 becomes "2.500000".
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, written.ptr);
}

// The remainder keeps the sign: -1234 cents are -12.34.
std::string moneyLiteral(std::int32_t cents)
{
    // The sign is written from cents itself: -5 cents give "-0.05", while dividing the signed
    // value would give 0 with no sign. The magnitude is taken as long long, so even the lowest
    // int32 has a positive magnitude.
    const long long magnitude = std::llabs(static_cast<long long>(cents));
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

struct Literal {
    std::string operator()(std::monostate) const { return "NULL"; }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const { return doubleLiteral(number); }
    std::string operator()(const MoneyValue& money) const { return moneyLiteral(money.cents); }
    std::string operator()(const DateValue& date) const { return "#" + unpaddedDate(date) + "#"; }
    std::string operator()(const TimeValue& time) const { return "#" + TimeText(time) + "#"; }
    std::string operator()(const DateTimeValue& value) const
    {
        return "#" + unpaddedDate(value.date) + " " + TimeText(value.time) + "#";
    }
    std::string operator()(const StampValue& stamp) const
    {
        return "#" + DateText(stamp.date) + " " + TimeText(stamp.time) + "#";
    }
    std::string operator()(const std::string& text) const { return textLiteral(text); }
};

}  // namespace

std::string DateText(const DateValue& date)
{
    char text[48];
    // Zero-padded: 2024, 3, 5 gives "2024-03-05", and TimeText likewise gives "09:05:00" for 9, 5,
    // 0.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string TimeText(const TimeValue& time)
{
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

std::string LiteralOf(const SqlValue& value)
{
    return std::visit(Literal{}, value);
}
