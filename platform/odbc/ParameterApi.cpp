// Parameters: "?" in a statement's text takes the value bound to its number when the statement runs.
#include "Windows1252.h"
#include "DriverHandles.h"
#include "JetSql.h"
#include "ParameterValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <variant>

using namespace odbcdriver;

namespace {

enum class ValueKind { Text, Integer, Real, Date, Time, DateTime };

// What a parameter's SQL type holds: its kind, and the range of an integer or single float type.
struct ParameterType {
    ValueKind kind;
    std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    bool singlePrecision = false;
};

std::optional<ParameterType> parameterTypeOf(SQLSMALLINT type)
{
    switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return ParameterType{ValueKind::Text};
    case SQL_BIT:
        return ParameterType{ValueKind::Integer, 0, 1};
    case SQL_TINYINT:  // the Access byte: unsigned
        return ParameterType{ValueKind::Integer, 0, std::numeric_limits<std::uint8_t>::max()};
    case SQL_SMALLINT:
        return ParameterType{ValueKind::Integer, std::numeric_limits<std::int16_t>::min(),
                             std::numeric_limits<std::int16_t>::max()};
    case SQL_INTEGER:
        return ParameterType{ValueKind::Integer, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max()};
    case SQL_BIGINT:
        return ParameterType{ValueKind::Integer};
    case SQL_REAL:
        return ParameterType{ValueKind::Real, 0, 0, true};
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return ParameterType{ValueKind::Real};
    case SQL_TYPE_DATE:
        return ParameterType{ValueKind::Date};
    case SQL_TYPE_TIME:
        return ParameterType{ValueKind::Time};
    case SQL_TYPE_TIMESTAMP:
        return ParameterType{ValueKind::DateTime};
    default:
        return std::nullopt;
    }
}

// SQL_C_LONG is the signed 32-bit integer too: ODBC 2 named it so, and many applications still do.
bool isSupportedValueType(SQLSMALLINT type)
{
    return type == SQL_C_CHAR || type == SQL_C_WCHAR || type == SQL_C_SLONG || type == SQL_C_LONG ||
           type == SQL_C_SBIGINT || type == SQL_C_DOUBLE || type == SQL_C_TYPE_DATE || type == SQL_C_TYPE_TIME ||
           type == SQL_C_TYPE_TIMESTAMP;
}

// A date, a time or both from one of ODBC's structures, as ISO text not yet checked: it is then
// taken as a date or time given as text is.
struct DateTimeParts {
    std::string text;
};

// The value in the application's buffer: text (in UTF-8, from the single-byte code page or from
// UTF-16), a whole number, a double, or a date or time.
using BufferValue = std::variant<std::string, std::int64_t, double, DateTimeParts>;

template <typename Number>
bool parseWhole(const std::string& text, Number& number, std::errc& failure)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    failure = stop == end ? error : std::errc::invalid_argument;
    return failure == std::errc();
}

SQLRETURN outOfRange(Statement& statement)
{
    return statement.fail("22003", "Numeric value out of range");
}

SQLRETURN invalidCharacterValue(Statement& statement)
{
    return statement.fail("22018", "Invalid character value for cast specification");
}

SQLRETURN integerValue(Statement& statement, const BufferValue& given, const ParameterType& type, jet::Value& value)
{
    std::int64_t number = 0;
    if (const auto* text = std::get_if<std::string>(&given)) {
        std::errc failure{};
        if (!parseWhole(*text, number, failure))
            return failure == std::errc::result_out_of_range ? outOfRange(statement) : invalidCharacterValue(statement);
    } else if (const auto* real = std::get_if<double>(&given)) {
        // Below 2^63 in magnitude, so that the conversion itself stays defined.
        if (!std::isfinite(*real) || std::fabs(*real) >= 0x1p63)
            return outOfRange(statement);
        if (std::trunc(*real) != *real)
            return statement.fail("22001", "String data, right truncated");
        number = static_cast<std::int64_t>(*real);
    } else {
        number = std::get<std::int64_t>(given);
    }
    if (number < type.lowest || number > type.highest)
        return outOfRange(statement);
    value = number;
    return SQL_SUCCESS;
}

SQLRETURN realValue(Statement& statement, const BufferValue& given, const ParameterType& type, jet::Value& value)
{
    double number = 0;
    if (const auto* text = std::get_if<std::string>(&given)) {
        std::errc failure{};
        if (!parseWhole(*text, number, failure))
            return failure == std::errc::result_out_of_range ? outOfRange(statement) : invalidCharacterValue(statement);
        // "nan" and "inf" parse, but are no numeric literal.
        if (!std::isfinite(number))
            return invalidCharacterValue(statement);
    } else if (const auto* real = std::get_if<double>(&given)) {
        number = *real;
    } else {
        number = static_cast<double>(std::get<std::int64_t>(given));
    }
    // The database would store a NaN as NULL.
    if (!std::isfinite(number) || (type.singlePrecision && std::fabs(number) > std::numeric_limits<float>::max()))
        return outOfRange(statement);
    value = number;
    return SQL_SUCCESS;
}

// A date, a time or a date and time; a date with its time kept only when the time is midnight,
// a time taken from a date and time.
SQLRETURN dateTimeValue(Statement& statement, const BufferValue& given, ValueKind kind, jet::Value& value)
{
    constexpr std::size_t kDateLength = 10;  // YYYY-MM-DD
    constexpr std::size_t kTimeLength = 8;   // HH:MM:SS
    const auto* text = std::get_if<std::string>(&given);
    if (const auto* parts = std::get_if<DateTimeParts>(&given))
        text = &parts->text;
    const std::optional<std::string> stored = text ? jet::isoDateTimeText(*text) : std::nullopt;
    if (!stored)
        return statement.fail("22007", "Invalid datetime format");
    const bool hasDate = stored->size() != kTimeLength;
    const bool hasTime = stored->size() != kDateLength;
    if ((kind == ValueKind::Date && !hasDate) || (kind == ValueKind::Time && !hasTime))
        return statement.fail("22007", "Invalid datetime format");
    if (kind == ValueKind::Date && hasTime) {
        if (stored->substr(kDateLength + 1) != "00:00:00")
            return statement.fail("22008", "Datetime field overflow");
        value = stored->substr(0, kDateLength);
    } else if (kind == ValueKind::Time && hasDate) {
        value = stored->substr(stored->size() - kTimeLength);
    } else {
        value = *stored;
    }
    return SQL_SUCCESS;
}

SQLRETURN textValue(Statement& statement, const BufferValue& given, jet::Value& value)
{
    if (std::holds_alternative<DateTimeParts>(given))
        return dateTimeValue(statement, given, ValueKind::DateTime, value);
    if (const auto* text = std::get_if<std::string>(&given)) {
        value = *text;
    } else if (const auto* real = std::get_if<double>(&given)) {
        if (!std::isfinite(*real))
            return outOfRange(statement);
        char digits[32];
        const auto written = std::to_chars(digits, digits + sizeof digits, *real);
        value = std::string(digits, written.ptr);
    } else {
        value = std::to_string(std::get<std::int64_t>(given));
    }
    return SQL_SUCCESS;
}

// The value as the parameter's SQL type holds it; a value the type cannot hold unchanged is
// refused with its SQLSTATE rather than stored altered.
SQLRETURN valueOfType(Statement& statement, const BufferValue& given, const ParameterType& type, jet::Value& value)
{
    if (std::holds_alternative<DateTimeParts>(given) && (type.kind == ValueKind::Integer || type.kind == ValueKind::Real))
        return statement.fail("07006", "Restricted data type attribute violation");
    switch (type.kind) {
    case ValueKind::Text:
        return textValue(statement, given, value);
    case ValueKind::Integer:
        return integerValue(statement, given, type, value);
    case ValueKind::Real:
        return realValue(statement, given, type, value);
    case ValueKind::Date:
    case ValueKind::Time:
    case ValueKind::DateTime:
        return dateTimeValue(statement, given, type.kind, value);
    }
    return statement.fail("HY004", "Invalid SQL data type");
}

// What an application's buffer holds, read as the C type it was bound with: the buffer need not be
// aligned for it.
template <typename Value>
Value readAs(const void* buffer)
{
    Value value;
    std::memcpy(&value, buffer, sizeof value);
    return value;
}

// A date, time or timestamp structure as "YYYY-MM-DD", "HH:MM:SS" or both; nothing when it holds a
// fraction of a second, which the database does not keep.
std::optional<DateTimeParts> dateTimePartsAt(SQLSMALLINT valueType, const void* buffer)
{
    char text[64];
    if (valueType == SQL_C_TYPE_DATE) {
        const auto date = readAs<SQL_DATE_STRUCT>(buffer);
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    } else if (valueType == SQL_C_TYPE_TIME) {
        const auto time = readAs<SQL_TIME_STRUCT>(buffer);
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    } else {
        const auto stamp = readAs<SQL_TIMESTAMP_STRUCT>(buffer);
        if (stamp.fraction != 0)
            return std::nullopt;
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", stamp.year, stamp.month, stamp.day, stamp.hour,
                      stamp.minute, stamp.second);
    }
    return DateTimeParts{text};
}

SQLRETURN readBuffer(Statement& statement, const BoundParameter& parameter, SQLLEN indicator, BufferValue& given)
{
    if (parameter.valueType == SQL_C_CHAR) {
        if (indicator < 0 && indicator != SQL_NTS)
            return statement.fail("HY090", "Invalid string or buffer length");
        const auto* characters = static_cast<const char*>(parameter.value);
        given = codepage::windows1252ToUtf8(indicator == SQL_NTS
                                                ? std::string_view(characters)
                                                : std::string_view(characters, static_cast<std::size_t>(indicator)));
    } else if (parameter.valueType == SQL_C_WCHAR) {
        // The length counts bytes: a whole number of UTF-16 units.
        constexpr auto unitBytes = static_cast<SQLLEN>(sizeof(SQLWCHAR));
        if ((indicator < 0 && indicator != SQL_NTS) || (indicator > 0 && indicator % unitBytes != 0))
            return statement.fail("HY090", "Invalid string or buffer length");
        std::optional<std::string> text = wideInputText(static_cast<const SQLWCHAR*>(parameter.value),
                                                        indicator == SQL_NTS ? SQL_NTS : indicator / unitBytes);
        if (!text)
            return invalidCharacterValue(statement);
        given = std::move(*text);
    } else if (parameter.valueType == SQL_C_DOUBLE) {
        given = readAs<double>(parameter.value);
    } else if (parameter.valueType == SQL_C_SBIGINT) {
        given = readAs<std::int64_t>(parameter.value);
    } else if (parameter.valueType == SQL_C_SLONG || parameter.valueType == SQL_C_LONG) {
        given = std::int64_t{readAs<std::int32_t>(parameter.value)};
    } else {
        std::optional<DateTimeParts> parts = dateTimePartsAt(parameter.valueType, parameter.value);
        if (!parts)
            return statement.fail("22008", "Datetime field overflow");
        given = std::move(*parts);
    }
    return SQL_SUCCESS;
}

SQLRETURN valueOf(Statement& statement, const BoundParameter& parameter, jet::Value& value)
{
    const SQLLEN indicator = parameter.lengthOrIndicator != nullptr ? *parameter.lengthOrIndicator : SQL_NTS;
    if (indicator == SQL_NULL_DATA) {
        value = std::monostate{};
        return SQL_SUCCESS;
    }
    if (parameter.value == nullptr)
        return statement.fail("HY009", "Invalid use of null pointer");
    BufferValue given;
    const SQLRETURN read = readBuffer(statement, parameter, indicator, given);
    if (!succeeded(read))
        return read;
    return valueOfType(statement, given, *parameterTypeOf(parameter.parameterType), value);
}

}  // namespace

namespace odbcdriver {

SQLRETURN parameterValues(Statement& statement, std::vector<jet::Value>& values)
{
    values.clear();
    for (const std::optional<BoundParameter>& parameter : statement.parameters) {
        if (!parameter)
            return statement.fail("07002", "COUNT field incorrect");
        jet::Value value;
        const SQLRETURN read = valueOf(statement, *parameter, value);
        if (!succeeded(read))
            return read;
        values.push_back(std::move(value));
    }
    return SQL_SUCCESS;
}

}  // namespace odbcdriver

ODBC_DRIVER_EXPORT SQLRETURN SQL_API SQLBindParameter(SQLHSTMT StatementHandle, SQLUSMALLINT ParameterNumber,
                                                      SQLSMALLINT InputOutputType, SQLSMALLINT ValueType,
                                                      SQLSMALLINT ParameterType, SQLULEN, SQLSMALLINT,
                                                      SQLPOINTER ParameterValuePtr, SQLLEN,
                                                      SQLLEN* StrLen_or_IndPtr)
{
    return runOn<Statement>(StatementHandle, SQL_HANDLE_STMT, [&](Statement& statement) -> SQLRETURN {
        if (ParameterNumber < 1)
            return statement.fail("07009", "Invalid descriptor index");
        if (InputOutputType != SQL_PARAM_INPUT)
            return statement.fail("HY105", "Invalid parameter type");
        if (!isSupportedValueType(ValueType))
            return statement.fail("HY003", "Invalid application buffer type");
        if (!parameterTypeOf(ParameterType))
            return statement.fail("HY004", "Invalid SQL data type");
        if (statement.parameters.size() < ParameterNumber)
            statement.parameters.resize(ParameterNumber);
        statement.parameters[ParameterNumber - 1u] =
            BoundParameter{ValueType, ParameterType, ParameterValuePtr, StrLen_or_IndPtr};
        return SQL_SUCCESS;
    });
}
