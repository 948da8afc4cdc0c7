#pragma once

#include "DBImportData.h"
#include "SqliteStatement.h"

class QSqlDatabase;

// Whether the database holds a row of a unit at a stamp with the same cells as a row of the file:
// the columns the insert writes, read back straight through SQLite as the insert writes them, and
// compared as stored (CRowKeyCheck::valuesOf).
class CStoredRowFinder
{
public:
    CStoredRowFinder(const QSqlDatabase& db, const CDBImportData::SInsert& insert);

    bool holds(quint32 nUnit, qint64 nStamp, quint64 nValues);

private:
    UStatement m_pStatement{nullptr, sqlite3_finalize};
    int m_nStampIndex = 0;
    int m_nTimeSpan = -1;
};
