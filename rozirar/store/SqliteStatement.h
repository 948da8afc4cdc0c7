#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <sqlite3.h>

// Statements run straight through SQLite: where the start works on a log file before any
// connection of the program holds it, and where rows are too many to go through QSqlQuery.
using UStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The statement prepared on the connection; null where it cannot be (the connection's error
// says why) or there is no connection.
UStatement prepared(sqlite3* pDb, const QByteArray& statement);

// Runs the statement, its values bound in order, to its end; the texts of each row's columns go
// to pRows.
bool run(sqlite3* pDb, const QString& strStatement, QList<QStringList>* pRows = nullptr,
         const QStringList& values = QStringList());

// A value bound and read back as the Qt driver does: numbers as numbers, texts as texts, NULL as
// NULL.
void bindValue(sqlite3_stmt* pStatement, int nIndex, const QVariant& value);
QVariant columnValue(sqlite3_stmt* pStatement, int nColumn);
