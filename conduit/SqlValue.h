#pragma once
// A value the conduit gives a desktop statement: bound to its "?" with a C type of its own, and
// written into the HotSync log as the Jet literal the statement would hold in its place.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Cents of a money field.
struct MoneyValue {
    std::int32_t cents = 0;
};

struct DateValue {
    int year = 0, month = 0, day = 0;
};

struct TimeValue {
    int hour = 0, minute = 0, second = 0;
};

// A date-time field's value.
struct DateTimeValue {
    DateValue date;
    TimeValue time;
};

// A HandheldTimeStamp: a date and time too, whose literal writes month and day with two digits.
struct StampValue {
    DateValue date;
    TimeValue time;
};

// NULL, a whole number, a double, money, a date, a time, a date and time, or text as its bytes in
// the handheld's code page.
using SqlValue =
    std::variant<std::monostate, std::int64_t, double, MoneyValue, DateValue, TimeValue, DateTimeValue, StampValue,
                 std::string>;
using SqlValues = std::vector<SqlValue>;

// "YYYY-MM-DD" and "HH:MM:SS".
std::string DateText(const DateValue& date);
std::string TimeText(const TimeValue& time);

// The value as the Jet literal the log shows: NULL, 'text' with each quote doubled, a whole
// number, a double with six decimals, money with two, #y-m-d#, #hh:mm:ss#, #y-m-d hh:mm:ss#, and
// a stamp as #yyyy-mm-dd hh:mm:ss#.
std::string LiteralOf(const SqlValue& value);
