#include "LogFileDamageScope.h"

#include "SqlIdentifier.h"
#include "SqliteConnection.h"
#include "SqliteError.h"
#include "SqliteStatement.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>

namespace
{
QSqlError damage(const QString& strText)
{
    return QSqlError(QStringLiteral("QSQLITE"), strText, QSqlError::StatementError,
                     QString::number(SQLITE_CORRUPT));
}

// A problem of the list of free pages: what it names holds no row, unless it names a page a
// tree holds too (a page named twice), which is placed as any other.
bool isFreeListProblem(const QString& strLine)
{
    return strLine.startsWith(QLatin1String("Main freelist: ")) ||
           strLine.startsWith(QLatin1String("Freelist: "));
}

// The pages each problem names; false when one names none, so that it cannot be placed.
bool pagesNamed(const QStringList& problems, QSet<qint64>* pPages)
{
    static const QRegularExpression s_page(QStringLiteral("\\bpage (\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString& strProblems : problems)
        for (const QString& strLine : strProblems.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        {
            // The heading SQLite puts before the problems of a database.
            if (strLine.startsWith(QLatin1String("***")))
                continue;
            QRegularExpressionMatchIterator it = s_page.globalMatch(strLine);
            if (!it.hasNext() && !isFreeListProblem(strLine))
                return false;
            while (it.hasNext())
                pPages->insert(it.next().captured(1).toLongLong());
        }
    return true;
}

class CJudge
{
public:
    explicit CJudge(sqlite3* pDb) : m_pDb(pDb) {}

    QSqlError judge(const QStringList& problems)
    {
        QSet<qint64> named;
        if (!pagesNamed(problems, &named))
            return damage(QStringLiteral("a problem that names no page"));
        // The schema is a table too: what it loses, the rebuild would not make.
        for (const char* schema : {"sqlite_schema", "sqlite_master"})
        {
            const QSqlError error = checkPages(QLatin1String(schema), named);
            if (error.isValid())
                return error;
        }
        QList<QStringList> tables;
        if (!run(m_pDb,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                "'sqlite\\_%' ESCAPE '\\'"),
                 &tables))
            return sqliteError(m_pDb);
        for (const QStringList& table : tables)
        {
            const QSqlError error = judgeTable(table.value(0), named);
            if (error.isValid())
                return error;
        }
        return QSqlError();
    }

private:
    // No problem lies on a page of the table's tree, read through it.
    QSqlError checkPages(const QString& strTable, const QSet<qint64>& named)
    {
        QList<QStringList> pages;
        if (!run(m_pDb, QStringLiteral("SELECT pageno FROM dbstat WHERE name = ?1"), &pages, {strTable}))
            return sqliteError(m_pDb);
        for (const QStringList& page : pages)
            if (named.contains(page.value(0).toLongLong()))
                return damage(QStringLiteral("damage on a page of table %1").arg(strTable));
        return QSqlError();
    }

    QSqlError judgeTable(const QString& strTable, const QSet<qint64>& named)
    {
        const QSqlError error = checkPages(strTable, named);
        if (error.isValid())
            return error;
        const QString strName = quotedName(strTable);
        // Every row, every cell.
        if (!run(m_pDb, QStringLiteral("SELECT * FROM %1 NOT INDEXED WHERE 1").arg(strName)))
            return sqliteError(m_pDb);
        QList<QStringList> indexes;
        if (!run(m_pDb, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE partial = 0"), &indexes,
                 {strTable}))
            return sqliteError(m_pDb);
        for (const QStringList& index : indexes)
        {
            const QSqlError error = judgeIndex(strName, index.value(0));
            if (error.isValid())
                return error;
        }
        return QSqlError();
    }

    // An index that does not read is what the rebuild makes anew; one that reads must list
    // nothing but the table's rows.
    QSqlError judgeIndex(const QString& strTable, const QString& strIndex)
    {
        QList<QStringList> columns;
        if (!run(m_pDb, QStringLiteral("SELECT name FROM pragma_index_info(?1)"), &columns, {strIndex}))
            return sqliteError(m_pDb);
        QStringList names;
        for (const QStringList& column : columns)
        {
            // An expression: not comparable with a column of the rows.
            if (column.value(0).isEmpty())
                return QSqlError();
            names << quotedName(column.value(0));
        }
        names << QStringLiteral("rowid");
        const QString strColumns = names.join(QLatin1String(", "));
        QList<QStringList> strays;
        const bool bRead =
            run(m_pDb,
                QStringLiteral("SELECT 1 FROM (SELECT %1 FROM %2 INDEXED BY %3 EXCEPT SELECT %1 FROM %2 "
                               "NOT INDEXED WHERE 1) LIMIT 1")
                    .arg(strColumns, strTable, quotedName(strIndex)),
                &strays);
        if (!bRead)
            return (sqlite3_errcode(m_pDb) & 0xFF) == SQLITE_CORRUPT ? QSqlError() : sqliteError(m_pDb);
        if (!strays.isEmpty())
            return damage(QStringLiteral("index %1 lists rows its table does not hold").arg(strIndex));
        return QSqlError();
    }

    sqlite3* m_pDb;
};
} // namespace

QSqlError CLogFileDamageScope::judge(const QString& strPath, const QStringList& problems)
{
    const UDatabase pDb = openedDatabase(strPath, SQLITE_OPEN_READONLY);
    if (!pDb)
        return outOfMemory();
    if (sqlite3_errcode(pDb.get()) != SQLITE_OK)
        return sqliteError(pDb.get());
    return CJudge(pDb.get()).judge(problems);
}
