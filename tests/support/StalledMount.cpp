#define FUSE_USE_VERSION 34
#include "StalledMount.h"

#include <QDir>
#include <QFile>

#include <fuse_lowlevel.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr char MOUNTED = 'M';
constexpr char NOT_MOUNTED = 'N';
constexpr char ANSWERED = 'A';
constexpr char END = 'E';

struct SServer
{
    int fdLooked = -1;
    int fdStatus = -1;
    fuse_req_t pending = nullptr;
};

void notify(int fd, char cWhat)
{
    if (::write(fd, &cWhat, 1) != 1)
        ::_exit(3);
}

void lookup(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    auto* pServer = static_cast<SServer*>(fuse_req_userdata(req));
    if (parent != FUSE_ROOT_ID || std::strcmp(name, CStalledMount::STALLED_NAME) != 0 || pServer->pending)
    {
        fuse_reply_err(req, ENOENT);
        return;
    }
    pServer->pending = req;
    notify(pServer->fdLooked, 'L');
}

void getattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*)
{
    if (ino != FUSE_ROOT_ID)
    {
        fuse_reply_err(req, ENOENT);
        return;
    }
    struct stat info = {};
    info.st_ino = FUSE_ROOT_ID;
    info.st_mode = S_IFDIR | 0755;
    info.st_nlink = 2;
    fuse_reply_attr(req, &info, 0);
}

void answer(SServer& server)
{
    if (!server.pending)
        return;
    fuse_reply_err(server.pending, ENOENT);
    server.pending = nullptr;
    notify(server.fdStatus, ANSWERED);
}

[[noreturn]] void serve(const QByteArray& folder, pid_t parent, int fdControl, int fdStatus, int fdLooked)
{
    // The test's own handlers (a crash report) would keep the session from ending and unmounting.
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP})
        ::signal(nSignal, SIG_DFL);
    SServer server;
    server.fdLooked = fdLooked;
    server.fdStatus = fdStatus;
    fuse_lowlevel_ops ops = {};
    ops.lookup = lookup;
    ops.getattr = getattr;
    char program[] = "stalled";
    char* argv[] = {program, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    fuse_session* pSession = fuse_session_new(&args, &ops, sizeof(ops), &server);
    // A test that dies ends the server too (SIGTERM ends its session, which then unmounts).
    if (!pSession || fuse_set_signal_handlers(pSession) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 ||
        ::getppid() != parent || fuse_session_mount(pSession, folder.constData()) != 0)
    {
        notify(fdStatus, NOT_MOUNTED);
        ::_exit(1);
    }
    notify(fdStatus, MOUNTED);
    fuse_buf buffer = {};
    for (bool bServing = true; bServing && !fuse_session_exited(pSession);)
    {
        pollfd ready[] = {{fuse_session_fd(pSession), POLLIN, 0}, {fdControl, POLLIN, 0}};
        const int nReady = ::poll(ready, 2, CStalledMount::GUARD_SECONDS * 1000);
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0 || ready[1].revents)
        {
            // The test is done, or has waited too long: then the server goes on until the test is
            // done. (The end of the control pipe does not say so: every process forked from the
            // test holds its other end, the one stuck in the lookup too.)
            answer(server);
            char cControl = 0;
            bServing = nReady == 0 || (::read(fdControl, &cControl, 1) == 1 && cControl != END);
            continue;
        }
        const int nReceived = fuse_session_receive_buf(pSession, &buffer);
        if (nReceived == -EINTR)
            continue;
        if (nReceived <= 0)
            break;
        fuse_session_process_buf(pSession, &buffer);
    }
    answer(server);
    std::free(buffer.mem);
    fuse_session_unmount(pSession);
    fuse_session_destroy(pSession);
    ::_exit(0);
}
} // namespace

CStalledMount::CStalledMount()
{
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
    {
        m_strFailure = QStringLiteral("/dev/fuse cannot be used: ") + qt_error_string(errno);
        return;
    }
    QByteArray folder = QFile::encodeName(QDir::temp().filePath(QStringLiteral("stalled-XXXXXX")));
    if (!::mkdtemp(folder.data()) || ::pipe2(m_control, O_CLOEXEC) != 0 ||
        ::pipe2(m_status, O_CLOEXEC) != 0 || ::pipe2(m_looked, O_CLOEXEC) != 0)
    {
        m_strFailure = qt_error_string(errno);
        return;
    }
    m_strFolder = QFile::decodeName(folder);
    const pid_t test = ::getpid();
    m_server = ::fork();
    if (m_server == 0)
        serve(folder, test, m_control[0], m_status[1], m_looked[1]);
    // The server's ends: a server that dies shows as the end of its reports.
    for (int* pEnd : {&m_control[0], &m_status[1], &m_looked[1]})
    {
        ::close(*pEnd);
        *pEnd = -1;
    }
    char cMounted = NOT_MOUNTED;
    m_bReady = m_server > 0 && ::read(m_status[0], &cMounted, 1) == 1 && cMounted == MOUNTED;
    if (!m_bReady)
        m_strFailure = QStringLiteral("FUSE cannot mount here");
}

CStalledMount::~CStalledMount()
{
    // Answers the lookup and ends the server, which unmounts.
    if (m_server > 0 && ::write(m_control[1], &END, 1) != 1)
        ::kill(m_server, SIGTERM);
    ::close(m_control[1]);
    int nStatus = 0;
    if (m_server > 0)
        while (::waitpid(m_server, &nStatus, 0) < 0 && errno == EINTR)
        {
        }
    for (int* pPipe : {m_status, m_looked})
        ::close(pPipe[0]);
    if (m_strFolder.isEmpty())
        return;
    // Should the server have failed to unmount.
    ::umount2(QFile::encodeName(m_strFolder).constData(), MNT_DETACH);
    ::rmdir(QFile::encodeName(m_strFolder).constData());
}

QString CStalledMount::stalledPath() const
{
    return m_strFolder + QLatin1Char('/') + QLatin1String(STALLED_NAME);
}

bool CStalledMount::isAnswered()
{
    pollfd status = {m_status[0], POLLIN, 0};
    char cStatus = 0;
    while (!m_bAnswered && ::poll(&status, 1, 0) > 0 && ::read(m_status[0], &cStatus, 1) == 1)
        m_bAnswered = cStatus == ANSWERED;
    return m_bAnswered;
}
