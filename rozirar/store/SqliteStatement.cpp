#include "SqliteStatement.h"

namespace
{
// The start waits as briefly for another program's lock as the user-interface thread does.
constexpr int BUSY_TIMEOUT_MS = 500;
} // namespace

UDatabase openedDatabase(const QString& strPath, int nFlags)
{
    sqlite3* pHandle = nullptr;
    sqlite3_open_v2(strPath.toUtf8().constData(), &pHandle, nFlags, nullptr);
    UDatabase pDb(pHandle, sqlite3_close);
    if (pDb)
        sqlite3_busy_timeout(pDb.get(), BUSY_TIMEOUT_MS);
    return pDb;
}

bool run(sqlite3* pDb, const QString& strStatement, QList<QStringList>* pRows, const QStringList& values)
{
    sqlite3_stmt* pHandle = nullptr;
    sqlite3_prepare_v2(pDb, strStatement.toUtf8().constData(), -1, &pHandle, nullptr);
    const UStatement pStatement(pHandle, sqlite3_finalize);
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
