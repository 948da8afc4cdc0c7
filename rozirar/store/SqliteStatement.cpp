#include "SqliteStatement.h"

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

QSqlError outOfMemory()
{
    return QSqlError(QStringLiteral("QSQLITE"), QStringLiteral("out of memory"), QSqlError::ConnectionError,
                     QString::number(SQLITE_NOMEM));
}

UStatement prepared(sqlite3* pDb, const QByteArray& statement)
{
    sqlite3_stmt* pStatement = nullptr;
    if (pDb)
        sqlite3_prepare_v2(pDb, statement.constData(), int(statement.size()), &pStatement, nullptr);
    return UStatement(pStatement, sqlite3_finalize);
}

bool run(sqlite3* pDb, const QString& strStatement, QList<QStringList>* pRows, const QStringList& values)
{
    const UStatement pStatement = prepared(pDb, strStatement.toUtf8());
    if (!pStatement)
        return false;
    for (int i = 0; i < values.size(); ++i)
    {
        const QByteArray value = values[i].toUtf8();
        if (sqlite3_bind_text(pStatement.get(), i + 1, value.constData(), value.size(), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            return false;
    }
    int nStep = SQLITE_ROW;
    while ((nStep = sqlite3_step(pStatement.get())) == SQLITE_ROW)
    {
        if (!pRows)
            continue;
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(pStatement.get()); ++i)
            row.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pStatement.get(), i))));
        pRows->append(row);
    }
    return nStep == SQLITE_DONE;
}

QString quotedName(QString strName)
{
    return QLatin1Char('"') + strName.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}
