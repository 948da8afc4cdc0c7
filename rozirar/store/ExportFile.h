#pragma once

#include "FileReplacement.h"

#include <QString>

// What a chosen name leads to when the user agrees to write there: no file, or this one.
hostfiles::SFileIdentity agreedFileAt(const QString& strFileName);

// The file an export is written to: a new file beside the chosen one, put in its place only when
// complete, so that a cancel or a failure leaves a file there as it was. Only the file the user
// agreed to overwrite is replaced: another one found under the name by now (another program's)
// stays, with EEXIST. That file keeps its owner, group, mode, extended attributes and every name
// that leads to it; where the export must be written into the file itself, its old content stays
// whole in the writer's own copy until the export is whole and durable (CFileReplacement).
class CExportFile
{
public:
    explicit CExportFile(const QString& strFileName);

    // False, with the reason, when the file beside cannot be made.
    bool open(QString& strReason);
    // Where the export is written.
    int handle() const { return m_replacement.Handle(); }
    const QString& fileName() const { return m_strFileName; }
    // Puts the complete export in place of `agreed`. False, with the reason, when it is not in
    // place; the file beside is dropped either way.
    bool commit(const hostfiles::SFileIdentity& agreed, QString& strReason);

private:
    QString m_strFileName;
    hostfiles::CFileReplacement m_replacement;
};
