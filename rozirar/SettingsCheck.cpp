/*
 * Guards the program against settings files whose reading hangs or kills the process. Each file
 * CAppSettings will read is stat'ed and read inside a child run through CAbandonableChild, which
 * reports one byte per file and is given at most READ_LIMIT_MS per file. run walks the list with
 * lookFrom, which returns at the first file that is not regular, is not done in time or ends the
 * child. A file that ended the child goes to setAsideDamaged, where a second child renames it, and
 * checking resumes after it in a new child. Any other finding stops the walk and narrows this
 * run's sources to the program's own file or to none. report turns the findings into the text the
 * user sees.
 */
#include "SettingsCheck.h"

#include "SetAside.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <chrono>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// How the look at a file ends (one byte of the look's report); a look that ends the process
// reports nothing: the read failed.
constexpr char LOOK_READ = 0;
// Values distinct from LOOK_READ, so the parent can tell the three outcomes apart.
constexpr char LOOK_ABSENT = 64;
constexpr char LOOK_NOT_A_FILE = 65;

QString native(const QString& strPath)
{
    return QDir::toNativeSeparators(strPath);
}
} // namespace

// The default clock is steady_clock in milliseconds, which wall-clock changes do not move. The
// default wait polls the report descriptor for readability for up to nMs.
CSettingsCheck::CSettingsCheck()
    : m_milliseconds(
          []
          {
              return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count());
          }),
      m_wait(
          [](int fd, int nMs)
          {
              // poll's result is not used; the wait only has to return once the descriptor is
              // readable or the time has passed.
              pollfd report = {fd, POLLIN, 0};
              ::poll(&report, 1, nMs);
          }),
      m_stat(&CSettingsCheck::statFile), m_read(&CSettingsCheck::readSettingsFile)
{
}

void CSettingsCheck::setClock(CAbandonableChild::Clock milliseconds, CAbandonableChild::Wait wait)
{
    m_milliseconds = std::move(milliseconds);
    m_wait = std::move(wait);
}

void CSettingsCheck::setStat(std::function<EKind(const QString&)> stat)
{
    m_stat = std::move(stat);
}

void CSettingsCheck::setRead(std::function<void(const QString&)> read)
{
    m_read = std::move(read);
}

CSettingsCheck::EKind CSettingsCheck::statFile(const QString& strPath)
{
    struct stat info;
    // stat follows symbolic links, so a link to a regular file counts as REGULAR. Any stat
    // failure, not only a missing path, yields ABSENT.
    if (::stat(QFile::encodeName(strPath).constData(), &info) != 0)
        return ABSENT;
    return S_ISREG(info.st_mode) ? REGULAR : NOT_A_FILE;
}

void CSettingsCheck::readSettingsFile(const QString& strPath)
{
    // allKeys makes QSettings parse the whole file, where damage would hang or end the process.
    // The object is discarded at once.
    QSettings(strPath, QSettings::IniFormat).allKeys();
}

char CSettingsCheck::look(const QString& strPath) const
{
    const EKind eKind = m_stat(strPath);
    // A path that is not a regular file is never opened, so a FIFO cannot block the read.
    if (eKind != REGULAR)
        return eKind == ABSENT ? LOOK_ABSENT : LOOK_NOT_A_FILE;
    m_read(strPath);
    return LOOK_READ;
}

int CSettingsCheck::lookFrom(const QStringList& files, int nFirst, SFinding& finding) const
{
    // One process looks at the files in turn, as far as the outcome is open.
    CAbandonableChild child(
        [this, &files, nFirst](int fdReport)
        {
            for (int i = nFirst; i < files.size(); ++i)
            {
                const char cLook = look(files[i]);
                // The child stops after reporting NOT_A_FILE, where the parent stops too, and when
                // its report byte cannot be written.
                if (::write(fdReport, &cLook, 1) != 1 || cLook == LOOK_NOT_A_FILE)
                    return;
            }
        },
        m_milliseconds, m_wait);
    // Runs in step with the child's loop: the byte received in round i belongs to files[i].
    for (int i = nFirst; i < files.size(); ++i)
    {
        // One limit for every look at the file.
        const qint64 deadline = m_milliseconds() + READ_LIMIT_MS;
        char cLook = LOOK_READ;
        switch (child.next(cLook, deadline))
        {
        case CAbandonableChild::BYTE:
            // An absent file is passed over just like one that was read.
            if (cLook == LOOK_READ || cLook == LOOK_ABSENT)
                continue;
            finding = SFinding{files[i], NOT_REGULAR, QString()};
            return i;
        case CAbandonableChild::TIMED_OUT:
            finding = SFinding{files[i], NOT_READ_IN_TIME, QString()};
            return i;
        case CAbandonableChild::ENDED:
            // The child ended without reporting this file, so its read is taken as the cause. The
            // rename gets only what is left of this file's deadline.
            finding = setAsideDamaged(files[i], deadline);
            return i;
        case CAbandonableChild::NOT_RUN:
            // Without a process to look, the files go unchecked, as without the check.
            break;
        }
        // Reached only from NOT_RUN: the walk stops, and the return below reports no finding.
        break;
    }
    return int(files.size());
}

CSettingsCheck::SFinding CSettingsCheck::setAsideDamaged(const QString& strPath, qint64 deadline) const
{
    // Renamed aside by a process of its own as well, within what is left of the limit.
    CAbandonableChild child(
        [&strPath](int fdReport)
        {
            // The child renames the file and reports the new name. An incomplete write ends it
            // with _exit, which skips the atexit handlers and static destructors inherited from
            // the parent.
            const QByteArray name = QFile::encodeName(setAside(strPath));
            if (::write(fdReport, name.constData(), size_t(name.size())) != name.size())
                ::_exit(1);
        },
        m_milliseconds, m_wait);
    QByteArray keptAs;
    switch (child.rest(&keptAs, deadline))
    {
    case CAbandonableChild::TIMED_OUT:
        return SFinding{strPath, NOT_READ_IN_TIME, QString()};
    case CAbandonableChild::ENDED:
        // Only an ended child that reported a non-empty name counts as kept aside. A timeout
        // reports NOT_READ_IN_TIME, and every other outcome falls through to NOT_RENAMED.
        if (!keptAs.isEmpty())
            return SFinding{strPath, KEPT_ASIDE, QFile::decodeName(keptAs)};
        break;
    case CAbandonableChild::BYTE:
    case CAbandonableChild::NOT_RUN:
        break;
    }
    return SFinding{strPath, NOT_RENAMED, QString()};
}

void CSettingsCheck::run()
{
    m_findings.clear();
    // Every run starts from all files; only a finding other than KEPT_ASIDE narrows this.
    m_eSources = CAppSettings::ALL_FILES;
    const QStringList files = CAppSettings::readFiles();
    // nNext moves past each file kept aside, and a new child starts there. With three files where
    // the second ends the read and is renamed, lookFrom(files, 0) returns 1 and lookFrom(files, 2)
    // then checks the third.
    for (int nNext = 0; nNext < files.size();)
    {
        SFinding finding;
        const int nFound = lookFrom(files, nNext, finding);
        if (nFound == files.size())
            break;
        m_findings.append(finding);
        nNext = nFound + 1;
        if (finding.eReason == KEPT_ASIDE)
            continue;
        // Left out: this settles what the run reads, and no further file is looked at.
        m_eSources = nFound == 0 ? CAppSettings::NO_FILE : CAppSettings::OWN_FILE_ONLY;
        break;
    }
    // Set even when nothing was found, so ALL_FILES is applied then.
    CAppSettings::setSources(m_eSources);
}

QString CSettingsCheck::findingText(const SFinding& finding)
{
    switch (finding.eReason)
    {
    case KEPT_ASIDE:
        // When the program's own file is kept aside the defaults are used, so it gets its own
        // wording.
        if (finding.strPath == CAppSettings::ownPath())
            return QCoreApplication::translate("main", "The settings could not be read. The file was kept as "
                                                       "'%1'; the default settings are used.")
                .arg(native(finding.strKeptAs));
        return QCoreApplication::translate("main",
                                           "The settings file '%1' could not be read. It was kept as '%2'.")
            .arg(native(finding.strPath), native(finding.strKeptAs));
    case NOT_RENAMED:
        return QCoreApplication::translate("main", "The settings file '%1' could not be read, nor renamed.")
            .arg(native(finding.strPath));
    case NOT_REGULAR:
        return QCoreApplication::translate("main", "The settings file '%1' is not a regular file.")
            .arg(native(finding.strPath));
    case NOT_READ_IN_TIME:
        return QCoreApplication::translate("main",
                                           "The settings file '%1' could not be read within %2 seconds.")
            .arg(native(finding.strPath))
            .arg(READ_LIMIT_MS / 1000);
    }
    // Reached only for a value outside the enum; the text is then empty.
    return QString();
}

QString CSettingsCheck::report() const
{
    QStringList paragraphs;
    for (const SFinding& finding : m_findings)
        paragraphs << findingText(finding);
    // A note on the narrowed sources follows the findings. With ALL_FILES and no findings the
    // report is empty.
    if (m_eSources == CAppSettings::OWN_FILE_ONLY)
        paragraphs << QCoreApplication::translate("main",
                                                  "In this run only the program's own settings file is read; "
                                                  "every organisation-wide and system-wide settings file is "
                                                  "left out.");
    else if (m_eSources == CAppSettings::NO_FILE)
        paragraphs << QCoreApplication::translate("main",
                                                  "In this run no settings file is read: the default "
                                                  "settings are used, and settings changed now are not "
                                                  "kept.");
    // A blank line separates the paragraphs in the box.
    return paragraphs.join(QStringLiteral("\n\n"));
}
