#pragma once

#include <QString>

// A whole copy of a log file kept beside it before the file is rewritten: the file's bytes and
// those of its write-ahead log (where the newest rows may be) and rollback journal, under the
// first of the set-aside names (strPath + ".damaged", "-2", ...) whose files are all free, never
// over a file. Each part is written unnamed and made durable before it gets its name, the file
// itself last, so a kill leaves no copy or a whole one.
class CLogFileCopy
{
public:
    // The copy's name; empty on failure, with the reason's errno in *pnError.
    static QString keepBeside(const QString& strPath, int* pnError);
    // Removes a copy kept by keepBeside with its side files.
    static void discard(const QString& strCopy);
};
