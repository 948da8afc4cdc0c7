#include "LogFileRebuild.h"

#include "LogFileCopy.h"
#include "SqlIdentifier.h"
#include "SqliteConnection.h"
#include "SqliteError.h"
#include "SqliteStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

#include <cerrno>
#include <sys/statvfs.h>

namespace
{
// The sound copy: the file's schema, its tables' rows read through the tables alone, its
// indexes built anew. A key met twice fails it (SQLITE_CONSTRAINT).
bool copyInto(sqlite3* pCopy, const QString& strPath)
{
    // Read-only: nothing of the file, its log either, changes before its copy is kept.
    QUrl file = QUrl::fromLocalFile(strPath);
    file.setQuery(QStringLiteral("mode=ro"));
    QList<QStringList> pageSize;
    if (!run(pCopy, QStringLiteral("ATTACH ?1 AS damaged"), nullptr, {file.toString(QUrl::FullyEncoded)}) ||
        !run(pCopy, QStringLiteral("PRAGMA damaged.page_size"), &pageSize) || pageSize.isEmpty() ||
        !run(pCopy, QStringLiteral("PRAGMA main.page_size = %1").arg(pageSize[0].value(0).toInt())))
        return false;
    // Tables first, then what is built from them. SQLite's own objects (the indexes of the keys
    // among them) come with the statements that make the tables.
    QList<QStringList> objects;
    if (!run(
            pCopy,
            QStringLiteral("SELECT type, name, sql FROM damaged.sqlite_master WHERE sql IS NOT NULL AND name "
                           "NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type <> 'table', rowid"),
            &objects) ||
        !run(pCopy, QStringLiteral("BEGIN")))
        return false;
    for (const QStringList& object : objects)
    {
        if (!run(pCopy, object[2]))
            return false;
        // The WHERE keeps SQLite from copying the trees whole, the damaged index with them.
        if (object[0] == QLatin1String("table") &&
            !run(pCopy, QStringLiteral("INSERT INTO main.%1 SELECT * FROM damaged.%1 NOT INDEXED WHERE 1")
                            .arg(quotedName(object[1]))))
            return false;
    }
    return run(pCopy, QStringLiteral("COMMIT")) && run(pCopy, QStringLiteral("DETACH damaged"));
}

QSqlError errorOf(int nError)
{
    return QSqlError(QStringLiteral("QSQLITE"), qt_error_string(nError), QSqlError::StatementError,
                     QString::number(nError == ENOSPC || nError == EDQUOT ? SQLITE_FULL : SQLITE_IOERR));
}

// Page by page over the file, in one transaction of the file's own journal or log.
QSqlError copyOver(sqlite3* pCopy, const QString& strPath)
{
    const UDatabase pFile = openedDatabase(strPath, SQLITE_OPEN_READWRITE);
    if (!pFile)
        return outOfMemory();
    sqlite3_backup* pBackup = sqlite3_backup_init(pFile.get(), "main", pCopy, "main");
    if (!pBackup)
        return sqliteError(pFile.get());
    const int nStep = sqlite3_backup_step(pBackup, -1);
    // Leaves the error of the copy, if any, on the file's connection.
    if (sqlite3_backup_finish(pBackup) != SQLITE_OK || nStep != SQLITE_DONE)
        return sqliteError(pFile.get());
    return QSqlError();
}
} // namespace

QSqlError CLogFileRebuild::rebuild(const QString& strPath, QString* pstrCopy, qint64* pnRoomNeeded)
{
    // A temporary file of SQLite's, gone when closed: a year of rows is too much for memory.
    const UDatabase pCopy =
        openedDatabase(QString(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
    if (!pCopy)
        return outOfMemory();
    if (!copyInto(pCopy.get(), strPath))
        return sqliteError(pCopy.get());

    // Beside the file: the copy of its former bytes (unless an earlier start made it), then the
    // new content in the file's log or journal, until it is folded in.
    QList<QStringList> pages;
    if (!run(pCopy.get(),
             QStringLiteral("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size"),
             &pages) ||
        pages.isEmpty())
        return sqliteError(pCopy.get());
    *pnRoomNeeded = pages[0].value(0).toLongLong();
    if (pstrCopy->isEmpty())
        for (const char* suffix : {"", "-wal", "-journal"})
            *pnRoomNeeded += QFileInfo(strPath + QLatin1String(suffix)).size();
    struct statvfs room;
    if (::statvfs(QFile::encodeName(QFileInfo(strPath).absolutePath()).constData(), &room) == 0 &&
        qint64(room.f_bavail) * qint64(room.f_frsize) < *pnRoomNeeded)
        return errorOf(ENOSPC);

    int nError = 0;
    const QString strCopy = pstrCopy->isEmpty() ? CLogFileCopy::keepBeside(strPath, &nError) : *pstrCopy;
    if (strCopy.isEmpty())
        return errorOf(nError);
    const QSqlError error = copyOver(pCopy.get(), strPath);
    if (error.isValid())
    {
        CLogFileCopy::discard(strCopy);
        pstrCopy->clear();
        return error;
    }
    *pstrCopy = strCopy;
    return QSqlError();
}
