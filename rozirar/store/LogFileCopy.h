#pragma once

#include <QString>

// A whole copy of a log file kept beside it before the file is rewritten: the file's bytes and
// those of its write-ahead log (where the newest rows may be) and rollback journal, under the
// first of the set-aside names (strPath + ".damaged", "-2", ...) whose files are all free, never
// over a file. Each part is written unnamed (or under a hidden temporary name) and made durable
// before it gets its name, the file itself last, so a kill leaves no copy or a whole one. A mark
// beside the file names the copy from before its first part is made until the repair is told.
class CLogFileCopy
{
public:
    // The copy's name; empty on failure, with the reason's errno in *pnError.
    static QString keepBeside(const QString& strPath, int* pnError);
    // The whole copy an earlier start made and was killed before it told; empty for none. What
    // that start left of a copy it never finished is removed, and so is a mark naming none.
    static QString earlierCopy(const QString& strPath);
    // The repair is done and told (or undone): its mark goes.
    static void forget(const QString& strPath);
    // Removes a copy kept by keepBeside with its side files.
    static void discard(const QString& strCopy);
};
