#pragma once

#include "SqliteError.h"

#include <QList>
#include <QStringList>

#include <memory>

// Statements run straight through SQLite, where the start works on a log file before any
// connection of the program holds it.
using UDatabase = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using UStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Opened with the start's brief wait for another program's lock; null only without memory.
UDatabase openedDatabase(const QString& strPath, int nFlags);

// Runs the statement, its values bound in order, to its end; the texts of each row's columns go
// to pRows.
bool run(sqlite3* pDb, const QString& strStatement, QList<QStringList>* pRows = nullptr,
         const QStringList& values = QStringList());

// A name as an SQL identifier.
QString quotedName(QString strName);
