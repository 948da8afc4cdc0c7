#pragma once

#include <QString>

#include <memory>
#include <sqlite3.h>

class QSqlDatabase;

// Connections used straight through SQLite: where the start works on a log file before any
// connection of the program holds it, and the handle under a connection of the program.
using UDatabase = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// The SQLite connection under an open Qt connection of the driver "QSQLITE"; null for any other.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// Opened with the start's brief wait for another program's lock; null only without memory.
UDatabase openedDatabase(const QString& strPath, int nFlags);
