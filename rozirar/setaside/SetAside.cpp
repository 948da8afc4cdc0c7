/*
 * Moves a file and its existing companion files to a kept name made from the path plus ".damaged",
 * trying "-2", "-3" and so on up to MAX_SET_ASIDE_NAMES while a name is taken. No rename replaces
 * an existing file, and a failure partway moves back the files already moved, so the set ends up
 * either all moved or all in place.
 */
#include "SetAside.h"

#include "RenameNoReplace.h"

#include <QFile>

#include <cerrno>

namespace
{
const char* const SET_ASIDE_SUFFIX = ".damaged";

enum ERename
{
    RENAMED,
    NAME_TAKEN,
    REFUSED
};

ERename renameNoReplace(const QString& strFrom, const QString& strTo)
{
    if (hostfiles::RenameNoReplace(QFile::encodeName(strFrom).toStdString(),
                                   QFile::encodeName(strTo).toStdString()))
        return RENAMED;
    // Only EEXIST counts as a taken name that a further numbered name may avoid; any other errno
    // ends the attempt.
    return errno == EEXIST ? NAME_TAKEN : REFUSED;
}

// Renames the file and its companions to strKept; on failure moves back what was moved.
ERename renameAll(const QString& strPath, const QStringList& suffixes, const QString& strKept)
{
    QStringList moved;
    for (const QString& strSuffix : suffixes)
    {
        // A missing companion is skipped, but the file itself (empty suffix) is always renamed.
        if (!strSuffix.isEmpty() && !QFile::exists(strPath + strSuffix))
            continue;
        const ERename eRename = renameNoReplace(strPath + strSuffix, strKept + strSuffix);
        if (eRename != RENAMED)
        {
            // Saved because the renames back may change errno, which setAside reads for the
            // failure text.
            const int nError = errno;
            for (const QString& strMoved : moved)
                renameNoReplace(strKept + strMoved, strPath + strMoved);
            errno = nError;
            return eRename;
        }
        moved.append(strSuffix);
    }
    return RENAMED;
}
} // namespace

QString setAside(const QString& strPath, const QStringList& companions, QString* pstrFailure)
{
    QStringList suffixes = companions;
    suffixes.append(QString()); // the file itself last
    for (int i = 1; i <= MAX_SET_ASIDE_NAMES; ++i)
    {
        QString strKept = strPath + QLatin1String(SET_ASIDE_SUFFIX);
        // For "log.db": first "log.db.damaged", then "log.db.damaged-2".
        if (i > 1)
            strKept += QStringLiteral("-%1").arg(i);
        switch (renameAll(strPath, suffixes, strKept))
        {
        case RENAMED:
            return strKept;
        case NAME_TAKEN:
            continue;
        case REFUSED:
            if (pstrFailure)
                *pstrFailure = qt_error_string(errno);
            return QString();
        }
    }
    // Every name was taken, so the failure text is the one for an existing file.
    if (pstrFailure)
        *pstrFailure = qt_error_string(EEXIST);
    return QString();
}
