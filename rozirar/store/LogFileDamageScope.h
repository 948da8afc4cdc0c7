#pragma once

#include <QStringList>

class QSqlError;

// Tells whether the damage SQLite's check found in a log file lies where no row is (its indexes,
// its list of free pages, pages never used), so that the file may be rebuilt from its tables' rows
// without losing one. It does where no problem the check names lies on a page of a table's tree
// (a problem of the free list may name no page), every table reads whole through its own tree, and
// every entry of each index that still reads is a row read from its table (a table that lost
// cells, or whose tree names a leaf twice and so another one never, fails that). Reads only.
class CLogFileDamageScope
{
public:
    // No error when the damage lies in the indexes alone. Otherwise a damage (the rows cannot be
    // trusted) or the failure of the surroundings (busy, locked, input/output, out of memory) that
    // kept the question open.
    static QSqlError judge(const QString& strPath, const QStringList& problems);
};
