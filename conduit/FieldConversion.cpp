/*
 * Moves field values between a handheld record's bytes and desktop texts or bound values. Each
 * HandheldFieldDescriptor gives a type, a length and an offset counted from two bytes before the
 * record's first byte; liesInside and fieldOfType check that the field fits before any byte is
 * touched. Words, double words, money and the date parts are stored big-endian, while floats and
 * doubles are copied in native byte order. ConvertField writes a text or the defaults into the
 * record, or renders the field's literal. SameWhenStored and FieldHolds compare texts by storing
 * them and comparing bytes, so texts that store alike count as equal.
 */
#include "FieldConversion.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

// The year every date and date-time field gets as its default, with month and day 1.
constexpr int kDefaultYear = 1990;

struct DateTimeParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::uint16_t readWord(const std::uint8_t* at)
{
    // Big-endian: bytes {0x07, 0xE8} read as 2024.
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

std::int32_t readDoubleWord(const std::uint8_t* at)
{
    // Big-endian, with the unsigned result reinterpreted as signed, so {0xFF, 0xFF, 0xFF, 0xFE} is
    // -2.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
                                     (static_cast<std::uint32_t>(at[2]) << 8) | at[3]);
}

void writeWord(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

void writeDoubleWord(std::uint8_t* at, std::uint32_t value)
{
    writeWord(at, static_cast<std::uint16_t>(value >> 16));
    writeWord(at + 2, static_cast<std::uint16_t>(value));
}

std::string trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed; a text made only of them gives "".
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The leading decimal integer of the text, as atol reads it (0 without one), held to 64 bits.
long long leadingInteger(const std::string& text)
{
    std::string number = trimmed(text);
    std::size_t at = number.empty() || (number[0] != '-' && number[0] != '+') ? 0 : 1;
    bool negative = at == 1 && number[0] == '-';
    long long value = 0;
    // Reading stops at the first non-digit, so "12ab" gives 12 and "ab" gives 0. Once another
    // digit could overflow, the remaining digits are ignored and the value keeps what it had.
    for (; at < number.size() && std::isdigit(static_cast<unsigned char>(number[at])); ++at)
        value = value > (std::numeric_limits<long long>::max() - 9) / 10 ? value : value * 10 + (number[at] - '0');
    return negative ? -value : value;
}

double decimalValue(const std::string& text)
{
    std::string number = trimmed(text);
    // A leading '+' is skipped because std::from_chars does not accept one; a text it cannot read
    // leaves value at 0.
    const char* first = number.data() + (!number.empty() && number[0] == '+' ? 1 : 0);
    double value = 0;
    std::from_chars(first, number.data() + number.size(), value);
    return value;
}

// Cents of a decimal text, cut toward zero. Plain decimals are read digit by digit so that
// "12.34" gives 1234 exactly; other forms (exponents) go through a double.
std::int32_t centsOf(const std::string& text)
{
    std::string number = trimmed(text);
    bool negative = !number.empty() && number[0] == '-';
    std::string digits = number.substr(!number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0);
    std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    auto allDigits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    double cents = 0;
    // "12.345" has whole "12" and fraction "345", cut to "34", giving 1234. "12" and "12." take
    // "00" and give 1200, and "-0.5" gives -50. A text with no whole digits, such as ".5", or with
    // an exponent goes through the double instead.
    if (!whole.empty() && allDigits(whole) && allDigits(fraction)) {
        fraction = (fraction + "00").substr(0, 2);
        cents = static_cast<double>(leadingInteger(whole)) * 100 + std::stoi(fraction);
        cents = negative ? -cents : cents;
    } else {
        cents = std::trunc(decimalValue(number) * 100);
    }
    // Clamped so that the cast stays in range: "1e20" gives the int32 maximum.
    cents = std::clamp(cents, double(std::numeric_limits<std::int32_t>::min()), double(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(cents);
}

// The numbers of a desktop date-time text "%d-%d-%d %d:%d:%d"; those missing stay 0.
DateTimeParts dateTimeParts(const std::string& text)
{
    DateTimeParts parts;
    // Missing parts stay 0: "2024-05-06" gives midnight. An empty text gives all zeros, which a
    // date field then holds as no date.
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &parts.year, &parts.month, &parts.day, &parts.hour, &parts.minute,
                &parts.second);
    return parts;
}

std::string storedText(const std::uint8_t* field, std::size_t length)
{
    // Reads up to the first zero byte or the whole length, since a text that fills its field has
    // no terminator.
    return std::string(field, std::find(field, field + length, 0));
}

// The number as "%f" writes it, with six decimals: what the desktop is given of a float or double
// field, as the field's literal has it.
double sixDecimals(double value)
{
    const std::string literal = LiteralOf(value);
    double rounded = value;  // infinities and NaN stay as they are
    // If the literal cannot be read back, the value is kept unchanged.
    std::from_chars(literal.data(), literal.data() + literal.size(), rounded);
    return rounded;
}

template <typename Number>
Number nativeValue(const std::uint8_t* at)
{
    Number value;
    // memcpy gives native byte order and needs no alignment in the record.
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename Number>
void storeNative(std::uint8_t* at, Number value)
{
    std::memcpy(at, &value, sizeof value);
}

SqlValue toValue(const std::uint8_t* field, const HandheldFieldDescriptor& descriptor)
{
    switch (descriptor.type) {
    case kFieldText:
        return storedText(field, descriptor.length);
    case kFieldWord:
        return std::int64_t{readWord(field)};
    case kFieldDoubleWord:
        return std::int64_t{readDoubleWord(field)};
    case kFieldFloat:
        return sixDecimals(nativeValue<float>(field));
    case kFieldDouble:
        return sixDecimals(nativeValue<double>(field));
    case kFieldDate:
        // The year is a big-endian word, followed by one byte each for month and day; a date-time
        // adds a byte each for hour, minute and second.
        return DateValue{readWord(field), field[2], field[3]};
    case kFieldTime:
        return TimeValue{field[0], field[1], field[2]};
    case kFieldMoney:
        return MoneyValue{readDoubleWord(field)};
    default:  // kFieldDateTime
        return DateTimeValue{{readWord(field), field[2], field[3]}, {field[4], field[5], field[6]}};
    }
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12. IsDesktopDateTime checks that before calling, since && stops at the
    // first false.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The parts a date, time or date-time field holds; those of other types stay 0.
DateTimeParts storedDateTime(const std::uint8_t* field, std::uint16_t type)
{
    if (type == kFieldTime)
        return DateTimeParts{0, 0, 0, field[0], field[1], field[2]};
    // For a plain date the time parts stay 0, so HoldsNoDate depends only on year, month and day
    // being zero.
    DateTimeParts parts{readWord(field), field[2], field[3]};
    if (type == kFieldDateTime) {
        parts.hour = field[4];
        parts.minute = field[5];
        parts.second = field[6];
    }
    return parts;
}

// Whether the field lies inside a stored record of the size.
bool liesInside(const HandheldFieldDescriptor& descriptor, std::size_t recordSize)
{
    // Offset 2 is the record's first byte: a word at offset 2 takes bytes 0 and 1 and needs a
    // record of at least 2 bytes. Offsets below 2 are refused before the unsigned subtraction
    // could wrap.
    return descriptor.offset >= 2 && descriptor.offset - 2u + StoredFieldSize(descriptor) <= recordSize;
}

// The field of a record when it lies inside it and is of the type; null otherwise.
const std::uint8_t* fieldOfType(const HandheldFieldDescriptor& descriptor, const std::vector<std::uint8_t>& record,
                                std::initializer_list<std::uint16_t> types)
{
    if (std::find(types.begin(), types.end(), descriptor.type) == types.end() || !liesInside(descriptor, record.size()))
        return nullptr;
    return record.data() + (descriptor.offset - 2);
}

void storeDateTime(std::uint8_t* field, std::uint16_t type, const DateTimeParts& parts)
{
    if (type == kFieldTime) {
        field[0] = static_cast<std::uint8_t>(parts.hour);
        field[1] = static_cast<std::uint8_t>(parts.minute);
        field[2] = static_cast<std::uint8_t>(parts.second);
        return;
    }
    writeWord(field, static_cast<std::uint16_t>(parts.year));
    field[2] = static_cast<std::uint8_t>(parts.month);
    field[3] = static_cast<std::uint8_t>(parts.day);
    if (type == kFieldDateTime) {
        field[4] = static_cast<std::uint8_t>(parts.hour);
        field[5] = static_cast<std::uint8_t>(parts.minute);
        field[6] = static_cast<std::uint8_t>(parts.second);
    }
}

void storeText(std::uint8_t* field, const HandheldFieldDescriptor& descriptor, const std::string& text)
{
    switch (descriptor.type) {
    case kFieldText: {
        // The whole field is zeroed and then at most length bytes are copied, so a longer text is
        // cut and a shorter one is zero-padded.
        std::size_t copied = std::min<std::size_t>(text.size(), descriptor.length);
        std::memset(field, 0, descriptor.length);
        std::memcpy(field, text.data(), copied);
        break;
    }
    case kFieldWord:
        // The cast keeps the value modulo 65536: "70000" stores 4464 and "-1" stores 0xFFFF.
        writeWord(field, static_cast<std::uint16_t>(leadingInteger(text)));
        break;
    case kFieldDoubleWord:
        writeDoubleWord(field, static_cast<std::uint32_t>(leadingInteger(text)));
        break;
    case kFieldFloat:
        // Clamped because converting a double outside float's range is undefined.
        storeNative(field, static_cast<float>(std::clamp(decimalValue(text), double(-FLT_MAX), double(FLT_MAX))));
        break;
    case kFieldDouble:
        storeNative(field, decimalValue(text));
        break;
    case kFieldMoney:
        // Cents go in as a 32-bit big-endian word, with negatives in two's complement.
        writeDoubleWord(field, static_cast<std::uint32_t>(centsOf(text)));
        break;
    default:  // dates and times
        storeDateTime(field, descriptor.type, dateTimeParts(text));
        break;
    }
}

void storeDefault(std::uint8_t* field, const HandheldFieldDescriptor& descriptor)
{
    // Every type is zeroed first; dates and date-times then get 1990-01-01, and times stay
    // 00:00:00.
    std::memset(field, 0, StoredFieldSize(descriptor));
    if (descriptor.type == kFieldDate || descriptor.type == kFieldDateTime)
        storeDateTime(field, descriptor.type, DateTimeParts{kDefaultYear, 1, 1, 0, 0, 0});
}

}  // namespace

bool IsConvertedType(std::uint16_t type)
{
    // Text plus the range of types from kFieldWord to kFieldDateTime; ConvertField leaves every
    // other type alone.
    return type == kFieldText || (type >= kFieldWord && type <= kFieldDateTime);
}

std::size_t StoredFieldSize(const HandheldFieldDescriptor& descriptor)
{
    switch (descriptor.type) {
    case kFieldText:
        return descriptor.length;
    case kFieldWord:
        return 2;
    case kFieldDoubleWord:
    case kFieldFloat:
    case kFieldMoney:
    case kFieldDate:
        return 4;
    case kFieldDouble:
        return 8;
    case kFieldTime:
        return 3;
    case kFieldDateTime:
        return 7;
    default:
        return 0;
    }
}

bool ConvertField(ConversionMode mode, std::vector<std::uint8_t>& record, std::string& text,
                  const HandheldFieldDescriptor& descriptor)
{
    // An unconverted type answers true without touching text or record. A field outside the record
    // answers false, whatever the mode.
    if (!IsConvertedType(descriptor.type))
        return true;
    if (!liesInside(descriptor, record.size()))
        return false;
    if (mode == ConversionMode::RecordToLiteral) {
        text = LiteralOf(StoredFieldValue(descriptor, record));
        return true;
    }
    if (StoredFieldSize(descriptor) == 0)  // a text field of no length has nothing to store
        return true;
    std::uint8_t* field = record.data() + (descriptor.offset - 2);
    if (mode == ConversionMode::Default)
        storeDefault(field, descriptor);
    else
        storeText(field, descriptor, text);
    return true;
}

SqlValue StoredFieldValue(const HandheldFieldDescriptor& descriptor, const std::vector<std::uint8_t>& record)
{
    // Gives an empty text for an unconverted type, a text field of no length or a field outside
    // the record.
    if (!IsConvertedType(descriptor.type) || StoredFieldSize(descriptor) == 0 || !liesInside(descriptor, record.size()))
        return std::string();
    return toValue(record.data() + (descriptor.offset - 2), descriptor);
}

bool SameWhenStored(const HandheldFieldDescriptor& descriptor, const std::string& first, const std::string& second)
{
    // The record is sized so that the field lies inside it. The first text is stored, and
    // FieldHolds then checks whether storing the second leaves those bytes unchanged: for a word
    // field "007", "7" and "7x" are all the same.
    std::vector<std::uint8_t> record(descriptor.offset + StoredFieldSize(descriptor), 0);
    std::string text = first;
    ConvertField(ConversionMode::TextToRecord, record, text, descriptor);
    return FieldHolds(descriptor, record, second);
}

bool FieldHolds(const HandheldFieldDescriptor& descriptor, const std::vector<std::uint8_t>& record,
                const std::string& text)
{
    // The text is stored into a copy and the whole records are compared, so only the field's bytes
    // can differ. A field that ConvertField does not store, because its type is unconverted or it
    // lies outside the record, holds every text.
    std::vector<std::uint8_t> holding = record;
    std::string converted = text;
    ConvertField(ConversionMode::TextToRecord, holding, converted, descriptor);
    return holding == record;
}

std::optional<std::uint16_t> WordValue(const HandheldFieldDescriptor& descriptor,
                                       const std::vector<std::uint8_t>& record)
{
    const std::uint8_t* field = fieldOfType(descriptor, record, {kFieldWord});
    if (field == nullptr)
        return std::nullopt;
    return readWord(field);
}

bool IsDesktopDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The 1000 to 9999 year range and the month range are checked first, so daysInMonth is only
    // reached for a month of 1 to 12.
    return year >= 1000 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

bool HoldsNoDate(const HandheldFieldDescriptor& descriptor, const std::vector<std::uint8_t>& record)
{
    const std::uint8_t* field = fieldOfType(descriptor, record, {kFieldDate, kFieldDateTime});
    if (field == nullptr)
        return false;
    const DateTimeParts parts = storedDateTime(field, descriptor.type);
    return parts.year == 0 && parts.month == 0 && parts.day == 0 && parts.hour == 0 && parts.minute == 0 &&
           parts.second == 0;
}

std::string ImpossibleDateOrTime(const HandheldFieldDescriptor& descriptor, const std::vector<std::uint8_t>& record)
{
    const std::uint8_t* field = fieldOfType(descriptor, record, {kFieldDate, kFieldTime, kFieldDateTime});
    // Gives an empty answer for types other than date, time or date-time, for fields outside the
    // record and for dates held as no date.
    if (field == nullptr || HoldsNoDate(descriptor, record))
        return {};
    const DateTimeParts parts = storedDateTime(field, descriptor.type);
    // A time alone is checked on a date that is always one.
    const bool possible = descriptor.type == kFieldTime
                              ? IsDesktopDateTime(2000, 1, 1, parts.hour, parts.minute, parts.second)
                              : IsDesktopDateTime(parts.year, parts.month, parts.day, parts.hour, parts.minute,
                                                  parts.second);
    if (possible)
        return {};
    const std::string date = DateText({parts.year, parts.month, parts.day});
    const std::string time = TimeText({parts.hour, parts.minute, parts.second});
    // A date-time's impossible value is reported as its date and time texts joined by a space.
    return descriptor.type == kFieldDate ? date : descriptor.type == kFieldTime ? time : date + " " + time;
}

void SetRecordDefaults(const HandheldLayout& layout, std::vector<std::uint8_t>& record)
{
    // The record is rebuilt at the layout's stored size, all zeros. ConvertField's false for a
    // field outside it is ignored, so nothing is written for that field.
    record.assign(layout.storedRecordSize(), 0);
    std::string unused;
    for (const HandheldFieldDescriptor& descriptor : layout.fields)
        ConvertField(ConversionMode::Default, record, unused, descriptor);
}
