// Statements with bound values through the ODBC driver, as an application runs one text for many
// records: the text is prepared once and run again with other values and other numbers of values,
// each run's buffers bound for that run only. The driver must never crash or read outside what it
// was given; a text holding a NUL, or a run with fewer values than markers, must fail; every
// failure carries a diagnostic record; and a text, a whole number, a date or a time selected back
// ("SELECT ?") reads back as sent.
//
// Input: byte 0 picks a statement (a few with markers, or the text at the end of the input, taken
// with its length), byte 1 the number of runs (1 to 4); then each run's bytes, after their size: a
// count of values, and per value its C type, SQL type, length form, size and bytes; what follows
// is the statement text. Each input's changes are rolled back. Texts that would end the
// transaction or reach other files are passed over, and so are those that ask the database for
// endless or huge results (recursive queries, made-up blobs and texts): they measure the machine.
#include "Workgroup.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::array<const char*, 5> kStatements = {
    "INSERT INTO Items (Code, Name, Day, At, Stamp, Done, Price, Total) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
    "UPDATE Items SET Name = ?, Price = ? WHERE Code = ? OR Day = ?",
    "SELECT Code, Name, Day, At, Stamp, Done, Price, Total FROM Items WHERE Name = ? OR Code = ? OR Stamp = ?",
    "DELETE FROM Items WHERE Code = ? AND Name = ?",
    "SELECT ?"};
constexpr std::size_t kEcho = 4;  // "SELECT ?": the value comes back as it went in

constexpr std::array<SQLSMALLINT, 9> kValueTypes = {SQL_C_CHAR,      SQL_C_WCHAR,     SQL_C_SLONG,
                                                    SQL_C_LONG,      SQL_C_SBIGINT,   SQL_C_DOUBLE,
                                                    SQL_C_TYPE_DATE, SQL_C_TYPE_TIME, SQL_C_TYPE_TIMESTAMP};
constexpr std::array<SQLSMALLINT, 16> kParameterTypes = {
    SQL_CHAR,     SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WVARCHAR, SQL_BIT,       SQL_TINYINT,
    SQL_SMALLINT, SQL_INTEGER, SQL_BIGINT,      SQL_REAL,     SQL_DOUBLE,    SQL_NUMERIC,
    SQL_TYPE_DATE, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP, 12345};

constexpr std::size_t kLongestText = 160;  // a few joins of the two rows at most

// Words of statements that end the input's transaction, reach other files, or make huge results.
bool passedOver(std::string_view sql)
{
    static constexpr std::array<std::string_view, 15> kWords = {
        "attach",    "detach",    "vacuum",    "pragma",     "begin",    "commit", "end",   "rollback",
        "release",   "savepoint", "recursive", "randomblob", "zeroblob", "printf", "format"};
    std::string word;
    for (std::size_t i = 0; i <= sql.size(); ++i) {
        const char c = i < sql.size() ? sql[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (std::find(kWords.begin(), kWords.end(), word) != kWords.end())
            return true;
        word.clear();
    }
    return false;
}

std::string scratchPath(const char* name)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/vantora-driver-fuzz-" + std::to_string(::getpid()) +
           name;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// A small database with its workgroup file, connected once in manual-commit mode.
SQLHDBC connectOnce()
{
    const std::string database = scratchPath(".mdb");
    const std::string workgroup = scratchPath(".mdw");
    std::remove(database.c_str());
    std::remove(workgroup.c_str());
    sqlite3* handle = nullptr;
    require(sqlite3_open(database.c_str(), &handle) == SQLITE_OK);
    require(sqlite3_exec(handle,
                         "CREATE TABLE Items (Code SMALLINT PRIMARY KEY, Name TEXT COLLATE NOCASE, Day DATE, At TIME, "
                         "Stamp DATETIME, Done BIT, Price DOUBLE, Total INTEGER);"
                         "INSERT INTO Items VALUES (7, 'seven', '2026-12-09', '13:05:00', '2026-12-07 08:30:05', 1, "
                         "12.5, 70000), (8, NULL, NULL, NULL, NULL, 0, NULL, NULL)",
                         nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_close(handle);
    std::string error;
    require(jet::writeWorkgroupFile(workgroup, {{"Quivo", "Quivo"}}, error));

    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    require(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment) == SQL_SUCCESS);
    require(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0) ==
            SQL_SUCCESS);
    require(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection) == SQL_SUCCESS);
    std::string text = "DRIVER=Microsoft Access Driver (*.mdb);DBQ=" + database + ";SystemDB=" + workgroup +
                       ";UID=Quivo;PWD=Quivo;";
    require(SQL_SUCCEEDED(SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                           nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)));
    require(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0) ==
            SQL_SUCCESS);
    return connection;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string_view bytes(std::size_t count)
    {
        count = std::min(count, size_ - at_);
        const std::string_view taken(reinterpret_cast<const char*>(data_) + at_, count);
        at_ += count;
        return taken;
    }
    std::string_view rest() { return bytes(size_ - at_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// One value as the application holds it for one run: its buffer (aligned for any C type, with a
// terminator to spare) and its length or indicator.
struct BoundValue {
    SQLSMALLINT valueType = SQL_C_CHAR;
    SQLSMALLINT parameterType = SQL_VARCHAR;
    std::vector<std::uint64_t> buffer;
    std::size_t bytes = 0;
    SQLLEN indicator = SQL_NTS;
    bool withIndicator = true;
};

BoundValue valueFrom(Input& input)
{
    BoundValue value;
    value.valueType = kValueTypes[input.byte() % kValueTypes.size()];
    value.parameterType = kParameterTypes[input.byte() % kParameterTypes.size()];
    const std::uint8_t lengthForm = input.byte() % 4;
    const std::string_view bytes = input.bytes(input.byte());
    value.bytes = bytes.size();
    value.buffer.assign(bytes.size() / sizeof(std::uint64_t) + 2, 0);
    std::memcpy(value.buffer.data(), bytes.data(), bytes.size());
    value.indicator = lengthForm == 0 ? SQL_NTS : lengthForm == 1 ? SQLLEN(bytes.size()) : SQL_NULL_DATA;
    value.withIndicator = lengthForm != 3;
    return value;
}

// Whether the statement answers a diagnostic record for its failure.
bool hasDiagnostic(SQLHSTMT statement)
{
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {};
    SQLSMALLINT length = 0;
    return SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, message, sizeof message, &length) ==
               SQL_SUCCESS &&
           std::strlen(reinterpret_cast<const char*>(state)) == 5;
}

// Reads every column of every row, in small parts, as single-byte or as wide characters.
void readRows(SQLHSTMT statement, SQLSMALLINT valueType)
{
    SQLSMALLINT columns = 0;
    require(SQLNumResultCols(statement, &columns) == SQL_SUCCESS);
    for (int row = 0; row < 16 && SQL_SUCCEEDED(SQLFetch(statement)); ++row) {
        for (SQLUSMALLINT column = 1; column <= columns; ++column) {
            alignas(SQLWCHAR) char part[7];
            SQLLEN indicator = 0;
            SQLRETURN read;
            while ((read = SQLGetData(statement, column, valueType, part, sizeof part, &indicator)) ==
                   SQL_SUCCESS_WITH_INFO) {
            }
            require(read == SQL_SUCCESS || read == SQL_NO_DATA);
        }
    }
}

// A text value selected back must read back as sent, in its own C type.
void requireEcho(SQLHSTMT statement, const BoundValue& value)
{
    const bool wide = value.valueType == SQL_C_WCHAR;
    const auto* sent = reinterpret_cast<const char*>(value.buffer.data());
    std::size_t sentBytes = value.bytes;
    if (value.indicator == SQL_NTS || !value.withIndicator) {
        sentBytes = 0;
        while (wide ? (sent[sentBytes] != 0 || sent[sentBytes + 1] != 0) : sent[sentBytes] != 0)
            sentBytes += wide ? 2 : 1;
    }
    std::vector<char> read(value.bytes + 8, '\x7f');
    SQLLEN indicator = 0;
    require(SQLFetch(statement) == SQL_SUCCESS);
    require(SQLGetData(statement, 1, value.valueType, read.data(), SQLLEN(read.size()), &indicator) == SQL_SUCCESS);
    require(indicator == SQLLEN(sentBytes) && std::memcmp(read.data(), sent, sentBytes) == 0);
}

template <typename Value>
Value bufferAs(const BoundValue& value)
{
    Value held;
    std::memcpy(&held, value.buffer.data(), sizeof held);
    return held;
}

// What a whole number, a date or a time bound as its own SQL type reads back as, as text; nothing
// for other values.
std::optional<std::string> typedEcho(const BoundValue& value)
{
    char text[64];
    if (value.valueType == SQL_C_SBIGINT && value.parameterType == SQL_BIGINT) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(bufferAs<std::int64_t>(value)));
    } else if ((value.valueType == SQL_C_SLONG || value.valueType == SQL_C_LONG) &&
               value.parameterType == SQL_INTEGER) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(bufferAs<std::int32_t>(value)));
    } else if (value.valueType == SQL_C_TYPE_DATE && value.parameterType == SQL_TYPE_DATE) {
        const auto date = bufferAs<SQL_DATE_STRUCT>(value);
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    } else if (value.valueType == SQL_C_TYPE_TIME && value.parameterType == SQL_TYPE_TIME) {
        const auto time = bufferAs<SQL_TIME_STRUCT>(value);
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    } else if (value.valueType == SQL_C_TYPE_TIMESTAMP && value.parameterType == SQL_TYPE_TIMESTAMP) {
        const auto stamp = bufferAs<SQL_TIMESTAMP_STRUCT>(value);
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", stamp.year, stamp.month, stamp.day,
                      stamp.hour, stamp.minute, stamp.second);
    } else {
        return std::nullopt;
    }
    return std::string(text);
}

void requireTypedEcho(SQLHSTMT statement, const std::string& expected)
{
    char read[64] = {};
    SQLLEN indicator = 0;
    require(SQLFetch(statement) == SQL_SUCCESS);
    require(SQLGetData(statement, 1, SQL_C_CHAR, read, sizeof read, &indicator) == SQL_SUCCESS);
    require(expected == read);
}

bool isText(SQLSMALLINT parameterType)
{
    return parameterType == SQL_CHAR || parameterType == SQL_VARCHAR || parameterType == SQL_LONGVARCHAR ||
           parameterType == SQL_WVARCHAR;
}

void runOnce(SQLHSTMT statement, Input& input, bool echo, bool holdsNul, SQLSMALLINT markers, int run)
{
    std::vector<BoundValue> values(input.byte() % 9);
    for (BoundValue& value : values)
        value = valueFrom(input);
    SQLSMALLINT bound = 0;
    for (BoundValue& value : values) {
        const SQLRETURN result =
            SQLBindParameter(statement, SQLUSMALLINT(bound + 1), SQL_PARAM_INPUT, value.valueType, value.parameterType,
                             0, 0, value.buffer.data(), 0, value.withIndicator ? &value.indicator : nullptr);
        if (!SQL_SUCCEEDED(result))
            break;
        ++bound;
    }
    const SQLRETURN result = SQLExecute(statement);
    if (SQL_SUCCEEDED(result)) {
        require(!holdsNul && (markers < 0 || bound >= markers));
        const bool textEchoed = echo && bound == 1 && isText(values[0].parameterType) &&
                                (values[0].valueType == SQL_C_CHAR || values[0].valueType == SQL_C_WCHAR) &&
                                values[0].indicator != SQL_NULL_DATA;
        const std::optional<std::string> typed =
            echo && bound == 1 && values[0].indicator != SQL_NULL_DATA ? typedEcho(values[0]) : std::nullopt;
        if (textEchoed)
            requireEcho(statement, values[0]);
        else if (typed)
            requireTypedEcho(statement, *typed);
        else
            readRows(statement, run % 2 == 0 ? SQL_C_CHAR : SQL_C_WCHAR);
    } else if (result == SQL_ERROR) {
        require(hasDiagnostic(statement));
    }
    // The buffers end with this run: so do their bindings.
    require(SQLFreeStmt(statement, SQL_CLOSE) == SQL_SUCCESS);
    require(SQLFreeStmt(statement, SQL_RESET_PARAMS) == SQL_SUCCESS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const SQLHDBC connection = connectOnce();
    Input input(data, size);
    const std::size_t choice = input.byte() % (kStatements.size() + 1);
    const int runs = 1 + input.byte() % 4;
    std::vector<std::vector<std::uint8_t>> runInputs;
    for (int run = 0; run < runs; ++run) {
        const std::string_view bytes = input.bytes(input.byte());
        runInputs.emplace_back(bytes.begin(), bytes.end());
    }
    std::string sql(choice < kStatements.size() ? std::string_view(kStatements[choice]) : input.rest());
    if (sql.size() > kLongestText || passedOver(sql))
        return 0;

    SQLHSTMT statement = SQL_NULL_HSTMT;
    require(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement) == SQL_SUCCESS);
    if (SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(sql.data()), SQLINTEGER(sql.size())) == SQL_SUCCESS) {
        SQLSMALLINT markers = -1;
        if (SQLNumParams(statement, &markers) != SQL_SUCCESS)
            markers = -1;
        for (int run = 0; run < runs; ++run) {
            Input runInput(runInputs[std::size_t(run)].data(), runInputs[std::size_t(run)].size());
            runOnce(statement, runInput, choice == kEcho, sql.find('\0') != std::string::npos, markers, run);
        }
    }
    require(SQLFreeHandle(SQL_HANDLE_STMT, statement) == SQL_SUCCESS);
    require(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK) == SQL_SUCCESS);
    return 0;
}
