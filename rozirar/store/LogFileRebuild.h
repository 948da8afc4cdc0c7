#pragma once

#include <QString>

class QSqlError;

// Rebuilds a log file whose damage lies where no row is (CLogFileDamageScope): every table's
// rows are read through the table's own tree into a new database, whose indexes SQLite builds
// anew, a whole copy of the file is kept beside it (CLogFileCopy), and the new database is copied
// over the file in one transaction, in place, so the file keeps its owner, mode and links and a
// kill leaves the old content or the new. REINDEX cannot do this: it has to walk the damaged tree
// to clear it.
class CLogFileRebuild
{
public:
    // No error when the file was rebuilt; the copy of its former bytes is *pstrCopy, which may
    // name one an earlier start made (CLogFileCopy::earlierCopy) to be kept in place of a new one.
    // Otherwise SQLite's error: a damage where the rows disagree (a key met twice) or a table does
    // not read whole, or a failure of the surroundings, SQLITE_FULL where the file's folder has
    // less free space than *pnRoomNeeded; the file is as it was and no copy is left.
    static QSqlError rebuild(const QString& strPath, QString* pstrCopy, qint64* pnRoomNeeded);
};
