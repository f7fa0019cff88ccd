/*
 * Formats quoted text, dates and times as zero-padded pieces for SQL built by concatenation.
 */
#include "SqlLiterals.h"

namespace {
QString twoDigits(int number)
{
    // Pads to at least two digits, so 7 gives "07"; a longer number keeps all its digits.
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int number)
{
    // A year below 1000 is padded, so 987 gives "0987".
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}
}  // namespace

QString SqlQuotesDoubled(const QString& text)
{
    QString doubled = text;
    // The database reads a statement only up to its first NUL, which ends it inside the literal.
    doubled.remove(QChar(u'\0'));
    return doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString SqlDateMonthFirst(const QDate& date)
{
    return twoDigits(date.month()) + QLatin1Char('/') + twoDigits(date.day()) + QLatin1Char('/')
           + fourDigits(date.year());
}

QString SqlDateYearFirst(const QDate& date)
{
    return fourDigits(date.year()) + QLatin1Char('/') + twoDigits(date.month()) + QLatin1Char('/')
           + twoDigits(date.day());
}

QString SqlTime(const QTime& time)
{
    return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(':')
           + twoDigits(time.second());
}

QString SqlStamp(const QDateTime& moment)
{
    return SqlDateYearFirst(moment.date()) + QLatin1Char(' ') + SqlTime(moment.time());
}
