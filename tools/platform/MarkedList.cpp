#include "MarkedList.h"

#include "HostIo.h"
#include "HostName.h"
#include "WinError.h"
#include "WinPath.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace win
{

namespace
{

// The last name of a full path, without the separator a folder may end in ("C:" for a root).
std::string LastName(const std::string& path)
{
    const size_t end = path.find_last_not_of("\\/");
    if (end == std::string::npos)
        return {};
    const size_t slash = path.find_last_of("\\/", end);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end + 1 - start);
}

// Tells whether names reach what one name reaches on the host, as the lookup decides it: the same
// text, or one entry by the folder it lies in and its name there (the exact spelling wins, another
// letter case only where no entry has it). Each other name is looked up on its own; the folders
// above it are not looked at.
class CSameName
{
public:
    CSameName(CHostNames& hostNames, const std::string& name) : m_hostNames(hostNames), m_name(name)
    {
        m_resolved = name.empty() || m_hostNames.lookUp(name, m_host);
        m_exists = m_resolved && !name.empty() && lstat(m_host.host.c_str(), &m_status) == 0;
    }

    bool reachedBy(const std::string& other)
    {
        if (other == m_name)
            return true;
        if (m_name.empty() || other.empty())
            return false;
        if (!m_resolved)
            return NamesEqual(other, m_name);
        // one entry has one name in its folder: only those are looked up on the host (a drive's
        // root is named by its letter, the folder by its own name)
        const std::string otherLast = LastName(other), ownLast = LastName(m_name);
        const auto isRoot = [](const std::string& last) { return last.empty() || last.back() == ':'; };
        if (!NamesEqual(otherLast, ownLast) && !isRoot(otherLast) && !isRoot(ownLast))
            return false;
        // what lies at its path as spelt is what it reaches: another file is another entry
        std::string spelt;
        struct stat status;
        if (SpeltHostPathOf(other, spelt) && lstat(spelt.c_str(), &status) == 0 &&
            (!m_exists || status.st_dev != m_status.st_dev || status.st_ino != m_status.st_ino))
            return false;
        SHostName host;
        return m_hostNames.lookUp(other, host) && host.entry == m_host.entry;
    }

private:
    CHostNames& m_hostNames;
    const std::string m_name;
    SHostName m_host;
    bool m_resolved = false;
    bool m_exists = false; // m_status is then what it reaches
    struct stat m_status = {};
};

} // namespace

bool HoldsOperation(const std::vector<SPendingOperation>& operations, const std::string& source,
                    const std::string& target)
{
    const uint32_t error = GetLastError(); // a name without a host path is compared by its text
    CFolderListings listings;              // each folder read once for all the names
    CHostNames hostNames;
    CSameName sameSource(hostNames, source), sameTarget(hostNames, target);
    bool holds = false;
    for (const SPendingOperation& operation : operations)
    {
        if (operation.target.empty() == target.empty() && sameSource.reachedBy(operation.source) &&
            sameTarget.reachedBy(operation.target))
        {
            holds = true;
            break;
        }
    }
    SetLastError(error);
    return holds;
}

bool CMarkedList::runWhilePending(const std::string& source, const std::string& target,
                                  const std::function<void()>& action)
{
    if (!open(REGISTRATION_LOCK_WAIT_MS) || !HoldsOperation(m_operations, source, target))
        return false;
    action();
    return true;
}

CMarkedList::~CMarkedList()
{
    if (m_fd >= 0)
        close(m_fd); // releases the lock
}

bool CMarkedList::markDone(const SPendingOperation& operation)
{
    return WriteByteAt(m_fd, operation.offset, m_doneMark) || FailFromErrno();
}

bool CMarkedList::makeDurable()
{
    return SyncFile(m_fd) || FailFromErrno();
}

bool CMarkedList::takeLockedFile(int fd)
{
    m_fd = fd;
    m_notRegularFile = fd < 0 && errno == EISDIR;
    return fd >= 0 || FailFromErrno();
}

bool CMarkedList::abandon()
{
    m_operations.clear();
    close(m_fd);
    m_fd = -1;
    return false;
}

bool CMarkedList::opened(bool anyDone)
{
    if (anyDone && !makeDurable())
        return abandon();
    SetLastError(ERROR_SUCCESS);
    return true;
}

} // namespace win
