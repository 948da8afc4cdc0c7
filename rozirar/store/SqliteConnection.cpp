#include "SqliteConnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

namespace
{
// The start waits as briefly for another program's lock as the user-interface thread does.
constexpr int BUSY_TIMEOUT_MS = 500;
} // namespace

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

UDatabase openedDatabase(const QString& strPath, int nFlags)
{
    sqlite3* pHandle = nullptr;
    sqlite3_open_v2(strPath.toUtf8().constData(), &pHandle, nFlags, nullptr);
    UDatabase pDb(pHandle, sqlite3_close);
    if (pDb)
        sqlite3_busy_timeout(pDb.get(), BUSY_TIMEOUT_MS);
    return pDb;
}
