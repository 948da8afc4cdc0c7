/*
 * Thin helpers over the SQLite C interface. prepared() wraps a statement so that it is finalized
 * when its owner goes. run() drives one statement from binding to its last row for callers that
 * want only texts. bindValue and columnValue carry single values between QVariant and a statement,
 * with the types the Qt driver uses. A null connection or a failed prepare gives a null statement,
 * and run() turns that into false.
 */
#include "SqliteStatement.h"

UStatement prepared(sqlite3* pDb, const QByteArray& statement)
{
    sqlite3_stmt* pStatement = nullptr;
    // Without a connection pStatement stays null, so the caller gets a null pointer, and
    // sqlite3_finalize on null does nothing.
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
        // Parameters are numbered from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, since
        // value is gone at the end of each pass.
        if (sqlite3_bind_text(pStatement.get(), i + 1, value.constData(), value.size(), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            return false;
    }
    int nStep = SQLITE_ROW;
    // Any step result but a row ends the loop, and only SQLITE_DONE counts as success. An error
    // part way returns false, with the rows read so far already in pRows.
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

void bindValue(sqlite3_stmt* pStatement, int nIndex, const QVariant& value)
{
    if (value.isNull())
        sqlite3_bind_null(pStatement, nIndex);
    else if (value.type() == QVariant::Double)
        sqlite3_bind_double(pStatement, nIndex, value.toDouble());
    else if (value.type() == QVariant::String)
    {
        const QString strText = value.toString();
        // The length is in bytes, two per QChar, as sqlite3_bind_text16 takes it.
        sqlite3_bind_text16(pStatement, nIndex, strText.utf16(), strText.size() * int(sizeof(QChar)),
                            SQLITE_TRANSIENT);
    }
    else
        sqlite3_bind_int64(pStatement, nIndex, value.toLongLong());
}

QVariant columnValue(sqlite3_stmt* pStatement, int nColumn)
{
    switch (sqlite3_column_type(pStatement, nColumn))
    {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(pStatement, nColumn));
    case SQLITE_FLOAT:
        return sqlite3_column_double(pStatement, nColumn);
    case SQLITE_NULL:
        // NULL reads back as a null QVariant of type String, not as an invalid QVariant.
        return QVariant(QVariant::String);
    default:
        // Text and blob columns land here. The byte count of the UTF-16 text, halved, is its
        // length in characters.
        return QString(static_cast<const QChar*>(sqlite3_column_text16(pStatement, nColumn)),
                       sqlite3_column_bytes16(pStatement, nColumn) / int(sizeof(QChar)));
    }
}
