/*
 * Reads one serial number's logged values for the graphs on its own connection "UIThread2". The
 * table kind picks the statement, with a time-span condition for second-log tables. Each row's
 * time stamp and second column go to a callback as SQLite steps through them, so no row is kept.
 * The timestamp field always counts as selected, while other fields are added and removed by
 * dictionary index.
 */
#include "GraphicsDB.h"

#include "DataDict.h"
#include "SecLogDBBase.h"
#include "SqliteConnection.h"
#include "SqliteError.h"
#include "SqliteStatement.h"

#include <QDebug>

#include <cmath>
#include <sqlite3.h>

namespace
{
// The value as a number, as QVariant::toDouble would give it.
double numberOf(sqlite3_stmt* pStatement, int nColumn)
{
    switch (sqlite3_column_type(pStatement, nColumn))
    {
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(pStatement, nColumn));
    case SQLITE_FLOAT:
        return sqlite3_column_double(pStatement, nColumn);
    case SQLITE_TEXT:
    {
        bool bOk = false;
        const double dValue =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pStatement, nColumn)),
                              sqlite3_column_bytes(pStatement, nColumn))
                .toDouble(&bOk);
        // Text that does not parse gives NaN, as NULL and blob values do in the default case.
        return bOk ? dValue : NAN;
    }
    default:
        return NAN;
    }
}
} // namespace

CGraphicsDB::CGraphicsDB(QObject* parent) : CDBBase(TK_NONE, QStringLiteral("UIThread2"), true, parent) {}

bool CGraphicsDB::createTable()
{
    return true;
}

bool CGraphicsDB::isFieldSelected(int nIndex)
{
    return nIndex == DDI_LogTimestamp || m_fields.contains(nIndex);
}

void CGraphicsDB::addField(int nIndex)
{
    m_fields.insert(nIndex);
}

void CGraphicsDB::removeField(int nIndex)
{
    m_fields.remove(nIndex);
}

QString CGraphicsDB::statementForTable(qint64 nSerialNr, int nTableKind, int nTimeSpan)
{
    // Stored before the kind is checked, so an unknown kind still replaces the previous one.
    m_nTableKind = nTableKind;
    QString strCondition;
    switch (nTableKind)
    {
    case TK_VALUE_LOGS:
    case TK_VALUE_LOGS_70:
        break;
    case TK_SEC_LOGS:
    case TK_SEC_LOGS_70:
        strCondition = CSecLogDBBase::makeTimeSpanCondition(nTimeSpan);
        break;
    // Any other kind has no table, and the empty statement makes readRows return false.
    default:
        return QString();
    }
    QList<int> selected;
    return selectStatement(nSerialNr, strCondition, selected);
}

bool CGraphicsDB::readRows(qint64 nSerialNr, int nTableKind, int nTimeSpan,
                           const std::function<void(qint64, double)>& reader)
{
    const QString strStatement = statementForTable(nSerialNr, nTableKind, nTimeSpan);
    sqlite3* pDb = sqliteHandle(m_db);
    if (strStatement.isEmpty() || !pDb)
        return false;
    qDebug() << "CGraphicsDB::readRows" << strStatement;

    // Straight through SQLite: a year of minute rows takes a third of the time it takes
    // through QSqlQuery, and no row is kept.
    const UStatement pStatement = prepared(pDb, strStatement.toUtf8());
    if (!pStatement)
    {
        qDebug() << "CGraphicsDB::readRows:" << sqlite3_errmsg(pDb);
        return false;
    }
    // With fewer than two columns there is no value to hand over, so the read counts as done
    // without stepping.
    if (sqlite3_column_count(pStatement.get()) < 2)
        return true;

    int nStep = SQLITE_ROW;
    while ((nStep = sqlite3_step(pStatement.get())) == SQLITE_ROW)
        reader(sqlite3_column_int64(pStatement.get(), 0), numberOf(pStatement.get(), 1));
    // Any step result other than SQLITE_DONE ends the loop early; rows already given to the reader
    // stay given.
    if (nStep != SQLITE_DONE)
    {
        reportReadFailure(sqliteError(pDb));
        return false;
    }
    return true;
}
