#include "PreparedStatement.h"

#include <sqlext.h>

#include <limits>

// One value as the driver reads it whenever the statement runs: its C and SQL types, its bytes
// and its length or NULL indicator.
struct ParameterBuffer {
    SQLSMALLINT valueType = SQL_C_CHAR;
    SQLSMALLINT parameterType = SQL_VARCHAR;
    union {
        SQLBIGINT integer;
        SQLDOUBLE real;
        SQL_DATE_STRUCT date;
        SQL_TIME_STRUCT time;
        SQL_TIMESTAMP_STRUCT timestamp;
    } fixed{};
    std::string text;
    SQLLEN indicator = 0;

    SQLPOINTER data() { return valueType == SQL_C_CHAR ? static_cast<SQLPOINTER>(text.data()) : &fixed; }
};

namespace {

bool succeeded(SQLRETURN result)
{
    return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO;
}

// Puts a part of a date or time into its field of an ODBC structure; false when it does not fit.
template <typename Field>
bool put(int number, Field& field)
{
    if (number < std::numeric_limits<Field>::min() || number > std::numeric_limits<Field>::max())
        return false;
    field = static_cast<Field>(number);
    return true;
}

// Fills a buffer from a value; false when a date's or time's parts do not fit ODBC's structures,
// which hold no date or time the database takes anyway.
class FillBuffer {
public:
    explicit FillBuffer(ParameterBuffer& buffer) : buffer_(buffer) {}

    bool operator()(std::monostate) const
    {
        setTypes(SQL_C_CHAR, SQL_VARCHAR);
        buffer_.indicator = SQL_NULL_DATA;
        return true;
    }
    bool operator()(std::int64_t number) const
    {
        setTypes(SQL_C_SBIGINT, SQL_BIGINT);
        buffer_.fixed.integer = number;
        return true;
    }
    bool operator()(double number) const
    {
        setTypes(SQL_C_DOUBLE, SQL_DOUBLE);
        buffer_.fixed.real = number;
        return true;
    }
    // Cents over a hundred: the double nearest to the amount, as its decimal text would give.
    bool operator()(const MoneyValue& money) const { return (*this)(money.cents / 100.0); }
    bool operator()(const DateValue& date) const
    {
        setTypes(SQL_C_TYPE_DATE, SQL_TYPE_DATE);
        return fillDate(date, buffer_.fixed.date);
    }
    bool operator()(const TimeValue& time) const
    {
        setTypes(SQL_C_TYPE_TIME, SQL_TYPE_TIME);
        return fillTime(time, buffer_.fixed.time);
    }
    bool operator()(const DateTimeValue& value) const { return fillTimestamp(value.date, value.time); }
    bool operator()(const StampValue& stamp) const { return fillTimestamp(stamp.date, stamp.time); }
    bool operator()(const std::string& text) const
    {
        setTypes(SQL_C_CHAR, SQL_VARCHAR);
        buffer_.text = text;
        buffer_.indicator = static_cast<SQLLEN>(text.size());
        return true;
    }

private:
    void setTypes(SQLSMALLINT valueType, SQLSMALLINT parameterType) const
    {
        buffer_.valueType = valueType;
        buffer_.parameterType = parameterType;
        buffer_.indicator = 0;
    }

    template <typename DateStruct>
    static bool fillDate(const DateValue& date, DateStruct& into)
    {
        return put(date.year, into.year) && put(date.month, into.month) && put(date.day, into.day);
    }

    template <typename TimeStruct>
    static bool fillTime(const TimeValue& time, TimeStruct& into)
    {
        return put(time.hour, into.hour) && put(time.minute, into.minute) && put(time.second, into.second);
    }

    bool fillTimestamp(const DateValue& date, const TimeValue& time) const
    {
        setTypes(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP);
        buffer_.fixed.timestamp.fraction = 0;
        return fillDate(date, buffer_.fixed.timestamp) && fillTime(time, buffer_.fixed.timestamp);
    }

    ParameterBuffer& buffer_;
};

}  // namespace

PreparedStatement::PreparedStatement(SQLHSTMT handle) : handle_(handle) {}

PreparedStatement::~PreparedStatement()
{
    SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

std::unique_ptr<PreparedStatement> PreparedStatement::prepare(SQLHDBC connection, const std::string& sql)
{
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle)))
        return nullptr;
    std::unique_ptr<PreparedStatement> statement(new PreparedStatement(handle));
    std::string text = sql;
    if (!succeeded(SQLPrepare(handle, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)))
        return nullptr;
    return statement;
}

bool PreparedStatement::run(const SqlValues& values)
{
    // Unbound before the buffers change: the driver reads bound buffers whenever the statement runs.
    bool bound = succeeded(SQLFreeStmt(handle_, SQL_RESET_PARAMS));
    buffers_.resize(values.size());
    for (std::size_t i = 0; i < values.size() && bound; ++i) {
        ParameterBuffer& buffer = buffers_[i];
        bound = std::visit(FillBuffer(buffer), values[i]) &&
                succeeded(SQLBindParameter(handle_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                           buffer.valueType, buffer.parameterType, 0, 0, buffer.data(), 0,
                                           &buffer.indicator));
    }
    const SQLRETURN result = bound ? SQLExecute(handle_) : SQL_ERROR;
    return succeeded(result) || result == SQL_NO_DATA;
}
