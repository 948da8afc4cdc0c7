/*
 * Wraps a file replacement: the export is opened beside the chosen name and later committed over
 * the agreed file, with each failure turned into the system's text for the user.
 */
#include "ExportFile.h"

#include <QFile>

#include <cerrno>

hostfiles::SFileIdentity agreedFileAt(const QString& strFileName)
{
    return hostfiles::SFileIdentity::At(QFile::encodeName(strFileName).toStdString());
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

bool CExportFile::commit(const hostfiles::SFileIdentity& agreed, QString& strReason)
{
    switch (m_replacement.Commit(agreed))
    {
    case hostfiles::EReplaced::DONE:
        return true;
    // A different file now found under the name is reported as EEXIST, and one that is not a
    // regular file as EINVAL; a plain failure keeps errno's reason.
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
