#pragma once
// A statement prepared once for its text and run again with new values, each bound with a C type
// of its own. The buffers bound to its parameters are its own, so a binding never outlives its
// buffer; each run binds its values in place of the last run's.
#include "SqlValue.h"

#include <sql.h>

#include <memory>
#include <string>
#include <vector>

struct ParameterBuffer;

class PreparedStatement {
public:
    // The text prepared on a new statement of the connection; null when it cannot be.
    static std::unique_ptr<PreparedStatement> prepare(SQLHDBC connection, const std::string& sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    SQLHSTMT handle() const { return handle_; }
    // Binds the values to the markers in order and runs the statement: true when it ran (changing
    // no row counts), false when a value cannot be bound or the statement failed. A run with fewer
    // values than markers fails.
    bool run(const SqlValues& values);

    bool queryOpen = false;  // its rows are being read: it is not free for another run

private:
    explicit PreparedStatement(SQLHSTMT handle);

    SQLHSTMT handle_;
    std::vector<ParameterBuffer> buffers_;
};
