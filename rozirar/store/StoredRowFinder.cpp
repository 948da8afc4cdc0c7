/*
 * Answers, one query per call, whether the database already holds a given row. The constructor
 * prepares a SELECT of the insert's bound columns, matched on serial number and stamp, and also on
 * time span for second logs. holds() binds the key, steps once, and turns the first row found into
 * a key with CRowKeyCheck::valuesOf to compare with the file's. It then resets the statement for
 * the next call.
 */
#include "StoredRowFinder.h"

#include "DataDict.h"
#include "RowKeyCheck.h"
#include "SqliteConnection.h"

#include <QStringList>

namespace
{
QString column(int nIndex)
{
    return CDataDict::instance()->getText(nIndex, CDataDict::COL_COLUMN_NAME);
}
} // namespace

CStoredRowFinder::CStoredRowFinder(const QSqlDatabase& db, const CDBImportData::SInsert& insert)
    : m_nTimeSpan(insert.nTimeSpan)
{
    QStringList columns;
    for (int b = 0; b < insert.bound.size(); ++b)
    {
        columns.append(column(insert.bound[b].nDictIndex));
        // Remembers which selected column is the stamp, so that holds() can leave it out of the
        // comparison.
        if (insert.bound[b].nDictIndex == DDI_LogTimestamp)
            m_nStampIndex = b;
    }
    QString strStatement = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 AND %4 = ?2")
                               .arg(columns.join(QLatin1Char(',')), insert.strTable, column(DDI_SerialNumber),
                                    column(DDI_LogTimestamp));
    // Minute rows come with a span of -1 and are matched without a span column.
    if (m_nTimeSpan >= 0)
        strStatement += QStringLiteral(" AND %1 = ?3").arg(column(DDI_LogEntryTimeSpan));
    m_pStatement = prepared(sqliteHandle(db), strStatement.toUtf8());
}

bool CStoredRowFinder::holds(quint32 nUnit, qint64 nStamp, quint64 nValues)
{
    sqlite3_stmt* pStatement = m_pStatement.get();
    if (!pStatement)
        return false;
    sqlite3_bind_int64(pStatement, 1, nUnit);
    sqlite3_bind_int64(pStatement, 2, nStamp);
    if (m_nTimeSpan >= 0)
        sqlite3_bind_int64(pStatement, 3, m_nTimeSpan);
    bool bHolds = false;
    if (sqlite3_step(pStatement) == SQLITE_ROW)
    {
        QVector<QVariant> values(sqlite3_column_count(pStatement));
        for (int c = 0; c < values.size(); ++c)
            values[c] = c == m_nStampIndex ? QVariant() : columnValue(pStatement, c);
        bHolds = CRowKeyCheck::valuesOf(values) == nValues;
    }
    // Resetting lets the next call bind and step anew. Only the first row found is compared.
    sqlite3_reset(pStatement);
    return bHolds;
}
