/*
 * Lends prepared SQLite statements to a connection, checking that each text is one whole
 * statement, and keeps those that are run again. statementFor looks a text up by its hash and
 * confirms that the stored text matches; otherwise it prepares the text. A ring of recently seen
 * hashes decides whether a new statement is kept or finalized after its one run. Kept entries are
 * stamped from a rising use counter, and the smallest stamp is evicted when the map is full. The
 * lent handle resets a kept statement when it is destroyed, so the next lending starts clean.
 */
#include "StatementCache.h"

#include "DatabaseError.h"
#include "JetConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string_view>

namespace jet {
namespace {

// True also for an empty tail, which is all that a single statement with nothing after it leaves.
bool onlyBlanksAndSemicolons(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n;") == std::string_view::npos;
}

}  // namespace

LentStatement::~LentStatement()
{
    // A moved-from or empty handle owns nothing.
    if (!statement_)
        return;
    // Resetting and clearing the bindings hands the kept statement to its next run with no values
    // left from this one.
    if (cached_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    else
        sqlite3_finalize(statement_);
}

LentStatement::LentStatement(LentStatement&& other) noexcept
    : statement_(other.statement_), cached_(other.cached_)
{
    other.statement_ = nullptr;
}

StatementCache::StatementCache(sqlite3* handle, std::size_t capacity)
    : handle_(handle), capacity_(capacity)
{
    byHash_.reserve(capacity);
}

StatementCache::~StatementCache()
{
    for (auto& [hash, entry] : byHash_)
        sqlite3_finalize(entry.statement);
}

LentStatement StatementCache::statementFor(const std::string& sql, Error& error)
{
    const std::size_t hash = std::hash<std::string_view>{}(sql);
    const auto found = byHash_.find(hash);
    // A matching hash is not enough: the stored text must match too.
    if (found != byHash_.end() && found->second.sql == sql) {
        found->second.lastUse = ++uses_;
        return LentStatement(found->second.statement, true);
    }

    sqlite3_stmt* statement = prepare(sql, error);
    // A failed preparation is lent empty with error filled in; a text seen for the first time is
    // lent uncached and finalized after its run.
    if (!statement || !seenBefore(hash))
        return LentStatement(statement, false);

    if (found != byHash_.end()) {
        // Another text with the same hash: the newer one takes its place.
        sqlite3_finalize(found->second.statement);
        byHash_.erase(found);
    } else if (byHash_.size() >= capacity_) {
        evictLeastRecentlyUsed();
    }
    byHash_.emplace(hash, Entry{sql, statement, ++uses_});
    return LentStatement(statement, true);
}

sqlite3_stmt* StatementCache::prepare(const std::string& sql, Error& error)
{
    // SQLite stops reading at a NUL: the part before it would run as if it were the whole text.
    if (sql.find('\0') != std::string::npos) {
        error = Error{ErrorKind::StatementHoldsNul, kStatementHoldsNul};
        return nullptr;
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle_, sql.c_str(), int(sql.size() + 1), &statement, &tail) != SQLITE_OK) {
        error = databaseError(handle_);
        sqlite3_finalize(statement);
        return nullptr;
    }
    // SQLITE_OK with no statement means the text held only blanks, comments or semicolons, for
    // example ";".
    if (!statement) {
        error = Error{ErrorKind::Other, "The statement is empty"};
        return nullptr;
    }
    // One statement per call: a second one smuggled in through a text value never runs.
    if (!onlyBlanksAndSemicolons(std::string_view(tail, std::size_t(sql.data() + sql.size() - tail)))) {
        sqlite3_finalize(statement);
        error = Error{ErrorKind::TextAfterStatement, kTextAfterStatement};
        return nullptr;
    }
    return statement;
}

bool StatementCache::seenBefore(std::size_t hash)
{
    if (std::find(recentHashes_.begin(), recentHashes_.end(), hash) != recentHashes_.end())
        return true;
    recentHashes_[nextRecent_] = hash;
    nextRecent_ = (nextRecent_ + 1) % recentHashes_.size();
    return false;
}

void StatementCache::evictLeastRecentlyUsed()
{
    const auto oldest = std::min_element(byHash_.begin(), byHash_.end(), [](const auto& left, const auto& right) {
        return left.second.lastUse < right.second.lastUse;
    });
    sqlite3_finalize(oldest->second.statement);
    byHash_.erase(oldest);
}

}  // namespace jet
