#include "ExportFile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

SAgreedFile SAgreedFile::at(const QString& strFileName)
{
    SAgreedFile agreed;
    struct stat there = {};
    if (::stat(QFile::encodeName(strFileName).constData(), &there) == 0)
        agreed = {true, quint64(there.st_dev), quint64(there.st_ino)};
    return agreed;
}

CExportFile::CExportFile(const QString& strFileName)
    : m_strFileName(strFileName), m_replacement(QFile::encodeName(strFileName).toStdString())
{
}

bool CExportFile::open(QString& strReason)
{
    if (m_replacement.Open())
        return true;
    strReason = qt_error_string(errno);
    return false;
}

bool CExportFile::commit(const SAgreedFile& agreed, QString& strReason)
{
    const hostfiles::SFileIdentity expected = {agreed.bThere, dev_t(agreed.nDevice), ino_t(agreed.nInode)};
    switch (m_replacement.Commit(expected))
    {
    case hostfiles::EReplaced::DONE:
        return true;
    case hostfiles::EReplaced::NOT_THE_FILE:
        strReason = qt_error_string(EEXIST);
        return false;
    case hostfiles::EReplaced::NOT_REGULAR:
        strReason = qt_error_string(EINVAL);
        return false;
    case hostfiles::EReplaced::FAILED:
        break;
    }
    strReason = qt_error_string(errno);
    return false;
}
