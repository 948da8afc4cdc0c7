#pragma once

#include "SqliteError.h"

#include <QList>
#include <QStringList>

#include <memory>

class QSqlDatabase;

// Statements run straight through SQLite: where the start works on a log file before any
// connection of the program holds it, and where rows are too many to go through QSqlQuery.
using UDatabase = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using UStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The SQLite connection under an open Qt connection of the driver "QSQLITE"; null for any other.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// Opened with the start's brief wait for another program's lock; null only without memory.
UDatabase openedDatabase(const QString& strPath, int nFlags);
// What a connection that could not be had for want of memory reports.
QSqlError outOfMemory();

// The statement prepared on the connection; null where it cannot be (the connection's error
// says why) or there is no connection.
UStatement prepared(sqlite3* pDb, const QByteArray& statement);

// Runs the statement, its values bound in order, to its end; the texts of each row's columns go
// to pRows.
bool run(sqlite3* pDb, const QString& strStatement, QList<QStringList>* pRows = nullptr,
         const QStringList& values = QStringList());

// A name as an SQL identifier.
QString quotedName(QString strName);
