#include "LogFileCheck.h"

#include "LogFileAccess.h"
#include "LogFileCopy.h"
#include "LogFileDamageScope.h"
#include "LogFileRebuild.h"
#include "SetAside.h"
#include "StoreMessages.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <sqlite3.h>

namespace
{
const char* const CHECK_CONNECTION = "LogFileCheck";
// The start waits as briefly for another program's lock as the user-interface thread does.
const char* const CHECK_CONNECT_OPTIONS = "QSQLITE_BUSY_TIMEOUT=500";

QSqlError errorOf(const QSqlQuery& query, const QSqlDatabase& db)
{
    return query.lastError().type() != QSqlError::NoError ? query.lastError() : db.lastError();
}

// SQLite's quick check walks every page of every tree, the tables' and the indexes', and finds a
// damaged index that reading the rows would not touch. What it finds goes to pProblems, every
// problem: by default it stops at the 100th, and a table's may come after those of an index.
QSqlError checkEveryTree(QSqlDatabase& db, QStringList* pProblems)
{
    if (!db.open())
        return db.lastError();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check(%1)").arg(std::numeric_limits<int>::max())))
        return errorOf(query, db);
    while (query.next())
        if (query.value(0).toString() != QLatin1String("ok"))
            pProblems->append(query.value(0).toString());
    if (query.lastError().type() != QSqlError::NoError)
        return errorOf(query, db);
    return QSqlError();
}
} // namespace

void CLogFileCheck::told(const QString& strPath)
{
    CLogFileCopy::forget(strPath);
}

bool CLogFileCheck::isDamage(const QSqlError& error)
{
    // Rows that disagree (a key met twice) are damage as well.
    return CStoreMessages::causeOf(error) == CStoreMessages::CAUSE_DAMAGED ||
           (error.nativeErrorCode().toInt() & 0xFF) == SQLITE_CONSTRAINT;
}

QSqlError CLogFileCheck::firstReadError(const QString& strPath, QStringList* pProblems)
{
    const bool bWritable = CLogFileAccess::canWriteFolderOf(strPath);
    // Read alone, the file may lack what only its log holds: not a damage.
    if (!bWritable && CLogFileAccess::hasUnindexedLog(strPath))
        return QSqlError();
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CHECK_CONNECTION);
        db.setConnectOptions(CHECK_CONNECT_OPTIONS);
        // Read-only: the check changes nothing, neither the file nor a side file of it.
        if (bWritable)
            CLogFileAccess::setReadOnly(db, strPath, false);
        else
            CLogFileAccess::setReadOnlyName(db, strPath);
        error = checkEveryTree(db, pProblems);
        db.close();
    }
    QSqlDatabase::removeDatabase(CHECK_CONNECTION);
    return error;
}

CLogFileCheck::SOutcome CLogFileCheck::setAsideIfDamaged(const QString& strPath)
{
    SOutcome outcome;
    if (!QFileInfo(strPath).isFile())
        return outcome;
    // A start killed while it repaired: its whole copy is told and kept, never made twice.
    const QString strEarlierCopy = CLogFileCopy::earlierCopy(strPath);
    QStringList problems;
    QSqlError error = firstReadError(strPath, &problems);
    if (!isDamage(error) && problems.isEmpty())
    {
        // Sound: that start's rewrite went through. Checked another time when the check failed.
        if (!error.isValid())
            outcome.strKeptAs = strEarlierCopy;
        return outcome;
    }
    if (!isDamage(error) && CLogFileAccess::canWriteFolderOf(strPath))
    {
        // Damaged trees, the file still readable: rebuilt from the tables' rows when the damage
        // lies where no row is, so that no row is lost.
        error = CLogFileDamageScope::judge(strPath, problems);
        outcome.strKeptAs = strEarlierCopy;
        if (!error.isValid())
            error = CLogFileRebuild::rebuild(strPath, &outcome.strKeptAs, &outcome.nRoomNeeded);
        if (!error.isValid())
        {
            outcome.strRebuilt = problems.join(QLatin1Char('\n'));
            return outcome;
        }
        // Held by another program, the disk full: the file stays in use as it is, the user told
        // why, and a later start tries again, with an earlier start's copy where one stays.
        if (!isDamage(error))
        {
            if (outcome.strKeptAs.isEmpty())
                CLogFileCopy::forget(strPath);
            outcome.strKeptAs.clear();
            outcome.strNotRepaired = error.databaseText();
            if (CStoreMessages::causeOf(error) != CStoreMessages::CAUSE_FULL)
                outcome.nRoomNeeded = 0;
            return outcome;
        }
    }
    // set aside whole: no later start may take the file made in its place for a rebuilt one
    CLogFileCopy::forget(strPath);
    outcome.strDamage = isDamage(error) ? error.databaseText() : problems.join(QLatin1Char('\n'));
    outcome.strKeptAs =
        setAside(strPath, {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")},
                 &outcome.strFailure);
    return outcome;
}
