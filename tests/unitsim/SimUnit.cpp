/*
 * Simulates a serial device at the far end of a pseudo-terminal, driven by one serving thread.
 * Test code on other threads arms faults, edits the model, queues debug packets and waits for
 * records through a single mutex and condition variable. The serving thread polls the pty master
 * and a wake pipe, turns incoming bytes into frames, and answers requests from the model. It sends
 * an acknowledgement, then reply packets that each wait for the PC's acknowledgement and are
 * resent on timeout. start() must run before anything is served, and stop() or the destructor
 * joins the thread and closes every descriptor.
 */
#include "SimUnit.h"
#include "FreePty.h"
#include "SimMessages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace unitsim
{
namespace
{
using Clock = std::chrono::steady_clock;

// Counts the first send too: with 3, a packet goes out once and is resent at most twice.
constexpr int REPLY_SENDS = 3;             // a reply packet goes out at most this often
// A partial frame is discarded once no byte has arrived for this long.
constexpr int INTER_BYTE_TIMEOUT_MS = 200; // a frame that stalls this long is dropped
constexpr int SPLIT_PAUSE_MS = 20;
constexpr int WRITE_TIMEOUT_MS = 1000;

// Puts the terminal in raw mode so bytes pass unaltered, with no echo or line editing; false if
// the attributes cannot be read or set.
bool makeRaw(int fd)
{
    termios tio;
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Resets the descriptor to -1 so that a second call, for example stop() after disappear(), closes
// nothing twice.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The leading byte marks a text packet and a NUL ends the text.
QByteArray debugTextData(const QByteArray& text)
{
    return QByteArray(1, char(0x02)) + text + QByteArray(1, '\0');
}

// The leading byte marks a value packet, and the 32-bit value follows low byte first: 0x01020304
// gives 04 03 02 01.
QByteArray debugValueData(qint32 value)
{
    QByteArray d(5, '\0');
    d[0] = char(0x01);
    for (int i = 0; i < 4; ++i)
        d[1 + i] = char((quint32(value) >> (8 * i)) & 0xFF);
    return d;
}

// XOR with a non-zero mask always changes the byte before the last. The packet must be at least
// two bytes long.
void spoilCrc(QByteArray& packet)
{
    packet[packet.size() - 2] = char(packet[packet.size() - 2] ^ 0x5A);
}
} // namespace

// Fields above the "Serving thread only" mark are shared and guarded by `mutex`, except the
// atomics. The fields below it are touched only by run() and what it calls, or by start() before
// the thread exists.
struct CSimUnit::SImpl
{
    struct SArmed
    {
        // `seen` counts matching events since arming, so the fault hits from event `nth` on.
        SSimFault fault;
        int seen = 0;
    };

    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    SSimUnitModel model;
    QList<SArmed> faults;
    bool silent = false;
    int ackTimeoutMs = 1000;
    QList<SSimFrame> received;
    QList<QByteArray> writes;
    QList<QByteArray> outbox;
    QByteArray stream; // the streamed packet, empty: none
    int streamIntervalMs = 0;
    QString portName;

    int master = -1;
    int slave = -1;
    int wake[2] = {-1, -1};
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<bool> disappearing{false};
    std::atomic<bool> serving{false};
    std::atomic<bool> stalled{false};
    // Read by setStalled() to learn that the loop has seen the stall and will handle no more
    // input.
    bool stopped = false; // the serving thread has stalled (under the mutex)

    // Serving thread only.
    CSimFrameReader reader;
    QList<QByteArray> pending; // reply packets not yet acknowledged; the first is on the wire
    int sends = 0;
    // Time at which the head of `pending` is resent or given up.
    Clock::time_point deadline;
    Clock::time_point lastByte;
    Clock::time_point nextStream;

    void run();
    void onFrame(const SSimFrame& frame);
    void onRequest(const SSimFrame& frame);
    void sendReply(const QByteArray& prefix);
    void checkReplyTimeout();
    // Sends the streamed packet when it is due; how long until it is due next (-1: no stream).
    int streamDue();
    bool fires(ESimFault kind, int* value = nullptr, int messageCode = -1);
    bool isSilent() const;
    void writePacket(const QByteArray& packet);
    void writeBytes(const QByteArray& bytes);
    void wakeUp();
    void closeAll();
};

// Every armed fault of this kind that matches the code has its count raised, even after another
// has hit, but only the first hit supplies `value`. Example: nth 2, times 3 hits the 2nd, 3rd and
// 4th event, then is removed. With times 0 it is never removed. A fault with messageCode -1
// matches any code, including the -1 passed for non-message events.
bool CSimUnit::SImpl::fires(ESimFault kind, int* value, int messageCode)
{
    std::lock_guard<std::mutex> lock(mutex);
    bool hit = false;
    for (int i = 0; i < faults.size();)
    {
        SArmed& a = faults[i];
        if (a.fault.kind != kind || (a.fault.messageCode >= 0 && a.fault.messageCode != messageCode))
        {
            ++i;
            continue;
        }
        ++a.seen;
        if (a.seen >= a.fault.nth && !hit)
        {
            hit = true;
            if (value)
                *value = a.fault.value;
        }
        if (a.fault.times > 0 && a.seen >= a.fault.nth + a.fault.times - 1)
            faults.removeAt(i);
        else
            ++i;
    }
    return hit;
}

bool CSimUnit::SImpl::isSilent() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return silent;
}

// The bytes are recorded before writing, so writes() lists them even if the write later fails or
// times out. The loop resumes after partial writes and, on EAGAIN from the non-blocking master,
// waits for room.
void CSimUnit::SImpl::writeBytes(const QByteArray& bytes)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        writes.append(bytes);
    }
    recorded.notify_all();
    int done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
        {
            done += int(n);
            continue;
        }
        // Any error other than EAGAIN or EINTR abandons the rest of the bytes.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        pollfd p{master, POLLOUT, 0};
        if (::poll(&p, 1, WRITE_TIMEOUT_MS) <= 0)
            return; // nobody reads: the bytes are lost, as on a real line
    }
}

// Each call counts as one SplitWrites event, whether or not the packet ends up split.
void CSimUnit::SImpl::writePacket(const QByteArray& packet)
{
    int pieces = 0;
    if (!fires(ESimFault::SplitWrites, &pieces) || pieces < 2)
    {
        writeBytes(packet);
        return;
    }
    // Clamped so that no piece is empty. Example: 10 bytes in 3 pieces gives ends 3, 6, 10, so
    // pieces of 3, 3 and 4 bytes.
    pieces = qMin(pieces, packet.size());
    int at = 0;
    for (int i = 0; i < pieces; ++i)
    {
        const int end = packet.size() * (i + 1) / pieces;
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(SPLIT_PAUSE_MS));
        writeBytes(packet.mid(at, end - at));
        at = end;
    }
}

// Every frame is recorded, including corrupt ones and those received while silent, before deciding
// whether to act on it.
void CSimUnit::SImpl::onFrame(const SSimFrame& frame)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.append(frame);
    }
    recorded.notify_all();
    if (!frame.crcOk || isSilent())
        return;
    // Any good frame with the acknowledgement flag counts, whatever its command, and it retires
    // the reply packet on the wire.
    if (!frame.isAck())
    {
        onRequest(frame);
        return;
    }
    if (pending.isEmpty())
        return;
    // With the head acknowledged, the next reply packet gets its first send, with faults applied
    // afresh.
    pending.removeFirst();
    if (!pending.isEmpty())
        sendReply(QByteArray());
}

void CSimUnit::SImpl::onRequest(const SSimFrame& frame)
{
    // Non-message commands count under code -1, so faults bound to a message code never hit them.
    const int code = frame.command == CMD_MESSAGE ? frame.messageCode() : -1;
    // If the request is lost, the other request faults are not counted for it, so their nth counts
    // skip this request.
    if (fires(ESimFault::LoseRequest, nullptr, code))
        return;
    const bool dropAck = fires(ESimFault::DropAck, nullptr, code);
    int delayMs = 0;
    const bool delay = fires(ESimFault::DelayAck, &delayMs, code);
    const bool corruptAck = fires(ESimFault::CorruptAckCrc, nullptr, code);
    const bool merge = fires(ESimFault::MergeAckAndReply, nullptr, code);

    pending.clear(); // a new request abandons what was still to be sent
    QList<QByteArray> replies;
    if (frame.command == CMD_MESSAGE)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The model is shared with test threads, so replies are built under the mutex.
        replies = answerMessage(model, frame.data);
    }

    QByteArray ack;
    // A request with the no-ack flag, or the start-application message, gets replies but no
    // acknowledgement.
    const bool wantsAck = !(frame.flags & FLAG_NO_ACK) && frame.messageCode() != MSG_START_APPLICATION;
    if (wantsAck && !dropAck)
    {
        ack = encodeFrame(frame.command, FLAG_ACK, QByteArray());
        if (corruptAck)
            spoilCrc(ack);
        if (delay)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // A merged acknowledgement stays in `ack` and goes out as the prefix of the first reply.
        // With no reply to merge into, it goes out alone.
        if (!merge || replies.isEmpty())
        {
            writePacket(ack);
            ack.clear();
        }
    }
    pending = replies;
    if (!pending.isEmpty())
        sendReply(ack);
}

// First send of the reply packet at the head of `pending`, with the reply faults applied;
// `prefix` (a held-back acknowledgement) goes out in the same write.
void CSimUnit::SImpl::sendReply(const QByteArray& prefix)
{
    QByteArray data = pending.first();
    int value = 0;
    // `value` is reused by each fault below, and each fault overwrites it only when it hits.
    if (fires(ESimFault::WrongReplyId, &value))
        data[0] = char(value);
    if (fires(ESimFault::WrongReplyLength, &value))
        data = value >= 0 ? data + QByteArray(value, '\0') : data.left(qMax(0, data.size() + value));
    QByteArray packet = encodeFrame(CMD_MESSAGE, FLAG_REPEAT, data);
    if (fires(ESimFault::CorruptCrc))
        spoilCrc(packet);

    QByteArray before;
    if (fires(ESimFault::LeadingGarbage, &value))
        for (int i = 0; i < value; ++i)
            before.append(char(0xA5 ^ i)); // never a 'q': it cannot start a magic
    QList<QByteArray> debug;
    if (fires(ESimFault::DebugBeforeReply, &value))
        for (int i = 1; i <= value; ++i)
            debug.append(
                encodeFrame(CMD_DEBUG, FLAG_NO_ACK, debugTextData("debug " + QByteArray::number(i))));

    // With a prefix, acknowledgement, noise, debug packets and reply form one packet write, so a
    // SplitWrites fault splits all of them together.
    if (!prefix.isEmpty())
    {
        writePacket(prefix + before + debug.join() + packet);
    }
    else
    {
        if (!before.isEmpty())
            writeBytes(before);
        for (const QByteArray& d : debug)
            writePacket(d);
        writePacket(packet);
    }
    // Only this first send counts toward REPLY_SENDS; checkReplyTimeout() adds the resends.
    sends = 1;
    int timeout;
    {
        std::lock_guard<std::mutex> lock(mutex);
        timeout = ackTimeoutMs;
    }
    deadline = Clock::now() + std::chrono::milliseconds(timeout);
}

// A resend re-encodes the stored data, so no reply fault is applied to it. With a timeout of 1000
// ms, the packet goes out at 0, 1000 and 2000 ms and is dropped at 3000 ms along with every later
// packet.
void CSimUnit::SImpl::checkReplyTimeout()
{
    if (pending.isEmpty() || Clock::now() < deadline)
        return;
    // Silence also ends the wait, so nothing is resent while silent.
    if (sends >= REPLY_SENDS || isSilent())
    {
        pending.clear();
        return;
    }
    ++sends;
    writePacket(encodeFrame(CMD_MESSAGE, FLAG_REPEAT, pending.first()));
    std::lock_guard<std::mutex> lock(mutex);
    deadline = Clock::now() + std::chrono::milliseconds(ackTimeoutMs);
}

// The first call sends at once, because `nextStream` starts at the clock's epoch. The silent flag
// is not checked, so the stream runs even while silent.
int CSimUnit::SImpl::streamDue()
{
    QByteArray packet;
    int interval = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        packet = stream;
        interval = streamIntervalMs;
    }
    if (packet.isEmpty())
        return -1;
    const auto now = Clock::now();
    if (now >= nextStream)
    {
        writePacket(packet);
        // A late send reschedules from now, so a backlog does not come out in a burst. Example:
        // due at 1000 ms, sent at 1030 ms with interval 100 gives next 1130 ms.
        nextStream = qMax(nextStream, now) + std::chrono::milliseconds(interval);
    }
    return int(qMax<qint64>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(nextStream - Clock::now()).count()));
}

void CSimUnit::SImpl::run()
{
    char buffer[4096];
    while (!stopping)
    {
        // A stalled unit waits for nothing but to go on (or to go away).
        const bool still = stalled;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopped = still;
        }
        recorded.notify_all();
        // The poll timeout is the nearest of the reply deadline, the inter-byte limit and the next
        // stream send, or -1 to wait only for input or the wake pipe.
        int timeout = -1;
        const auto now = Clock::now();
        if (!pending.isEmpty() && !still)
            timeout = int(qMax<qint64>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()));
        if (reader.hasPartial() && !still)
            timeout = timeout < 0 ? INTER_BYTE_TIMEOUT_MS : qMin(timeout, INTER_BYTE_TIMEOUT_MS);
        const int untilStream = still ? -1 : streamDue();
        if (untilStream >= 0)
            timeout = timeout < 0 ? untilStream : qMin(timeout, untilStream);
        // While stalled, the master's descriptor is -1, which poll ignores, so only the wake pipe
        // can end the wait.
        pollfd fds[2] = {{still ? -1 : master, POLLIN, 0}, {wake[0], POLLIN, 0}};
        ::poll(fds, 2, timeout);

        if (fds[1].revents & POLLIN)
        {
            // The pipe is non-blocking, so this drains every queued wake byte and then stops.
            while (::read(wake[0], buffer, sizeof buffer) > 0)
            {
            }
            if (disappearing)
                break;
        }
        // Stalled meanwhile: nothing is done of what the wait saw.
        if (stalled)
            continue;
        // The outbox is looked at only after a wake byte; each sendDebug call writes one.
        if (fds[1].revents & POLLIN)
        {
            QList<QByteArray> out;
            {
                std::lock_guard<std::mutex> lock(mutex);
                out.swap(outbox);
            }
            // Packets queued while silent are taken from the outbox and dropped, not kept for
            // later.
            if (!isSilent())
                for (const QByteArray& packet : out)
                    writePacket(packet);
        }
        if (fds[0].revents & POLLIN)
        {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
            {
                lastByte = Clock::now();
                reader.feed(QByteArray(buffer, int(n)));
                SSimFrame frame;
                while (reader.takeFrame(frame))
                    onFrame(frame);
            }
        }
        // The stall check uses the time of the last byte, so a frame trickling in slower than 200
        // ms per byte is lost.
        if (reader.hasPartial() &&
            Clock::now() - lastByte >= std::chrono::milliseconds(INTER_BYTE_TIMEOUT_MS))
            reader.discardPartial();
        checkReplyTimeout();
    }
    {
        // `serving` goes false under the mutex, so waiters in disappear() and setStalled() see it
        // together with the closed ends.
        std::lock_guard<std::mutex> lock(mutex);
        if (disappearing)
        {
            // The port vanishes at once; the thread is joined later by stop() or the destructor.
            closeFd(master);
            closeFd(slave);
        }
        serving = false;
    }
    recorded.notify_all();
}

// One byte wakes the poll in run(). A full pipe already guarantees a wake, so the write's outcome
// is ignored.
void CSimUnit::SImpl::wakeUp()
{
    if (wake[1] >= 0)
    {
        const char c = 1;
        (void)!::write(wake[1], &c, 1);
    }
}

void CSimUnit::SImpl::closeAll()
{
    closeFd(master);
    closeFd(slave);
    closeFd(wake[0]);
    closeFd(wake[1]);
}

CSimUnit::CSimUnit(const SSimUnitModel& model) : d(new SImpl)
{
    d->model = model;
}

CSimUnit::~CSimUnit()
{
    stop();
}

// A thread that is joinable while not serving ended through disappear(). It is joined and its
// descriptors closed before a new pty is opened. Reader and pending state are reset while no
// thread runs.
bool CSimUnit::start()
{
    if (d->serving)
        return false;
    if (d->thread.joinable()) // gone after disappear(): comes back on a new pty
    {
        d->thread.join();
        d->closeAll();
    }
    d->reader.discardPartial();
    d->pending.clear();
    SPtyPair pty;
    if (!openFreePty(pty))
        return false;
    const int master = pty.master, slave = pty.slave;
    // On failure both pty ends and any wake pipe already made are closed, and the unit stays
    // stopped.
    if (!makeRaw(master) || !makeRaw(slave) || ::pipe2(d->wake, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        ::close(master);
        ::close(slave);
        d->closeAll();
        return false;
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    d->master = master;
    d->slave = slave; // held open so that the line stays up while no PC has it open
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->portName = pty.name;
    }
    // The flags are reset before the thread starts, so run() never sees those left by a previous
    // stop or disappearance.
    d->stopping = false;
    d->disappearing = false;
    d->serving = true;
    d->thread = std::thread([this] { d->run(); });
    return true;
}

// Also joins a thread that ended through disappear(), then closes the wake pipe that run() leaves
// open.
void CSimUnit::stop()
{
    if (!d->thread.joinable())
        return;
    d->stopping = true;
    d->wakeUp();
    d->thread.join();
    d->closeAll();
}

bool CSimUnit::isServing() const
{
    return d->serving;
}

QString CSimUnit::portName() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->portName;
}

SSimUnitModel CSimUnit::model() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->model;
}

void CSimUnit::setModel(const SSimUnitModel& model)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->model = model;
}

void CSimUnit::updateModel(const std::function<void(SSimUnitModel&)>& change)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    change(d->model);
}

void CSimUnit::addFault(const SSimFault& fault)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults.append({fault, 0});
}

void CSimUnit::clearFaults()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults.clear();
}

void CSimUnit::setSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->silent = silent;
}

// Waits at most 5 s. If the unit was not serving, the wait returns at once.
void CSimUnit::disappear()
{
    d->disappearing = true;
    d->wakeUp();
    // Wait for the port to vanish, so that the caller can rely on it.
    std::unique_lock<std::mutex> lock(d->mutex);
    d->recorded.wait_for(lock, std::chrono::seconds(5), [this] { return !d->serving; });
}

bool CSimUnit::restart()
{
    disappear();
    return start();
}

// Only stalling waits, for the loop's next pass to publish `stopped`. Resuming returns at once.
void CSimUnit::setStalled(bool stalled)
{
    d->stalled = stalled;
    d->wakeUp();
    // As a stop signal, it has taken effect on return: nothing written from now on is read.
    std::unique_lock<std::mutex> lock(d->mutex);
    if (stalled)
        d->recorded.wait_for(lock, std::chrono::seconds(5), [this] { return d->stopped || !d->serving; });
}

void CSimUnit::setAckTimeoutMs(int ms)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->ackTimeoutMs = ms;
}

void CSimUnit::setStream(const QByteArray& data, int intervalMs)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stream = data.isEmpty() ? QByteArray() : encodeFrame(CMD_MESSAGE, FLAG_NO_ACK, data);
        // Clamped to at least 1 ms so that a zero or negative interval cannot make run() poll with
        // no pause.
        d->streamIntervalMs = qMax(1, intervalMs);
    }
    d->wakeUp();
}

void CSimUnit::sendDebugText(const QByteArray& text)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->outbox.append(encodeFrame(CMD_DEBUG, FLAG_NO_ACK, debugTextData(text)));
    }
    d->wakeUp();
}

void CSimUnit::sendDebugValue(qint32 value)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->outbox.append(encodeFrame(CMD_DEBUG, FLAG_NO_ACK, debugValueData(value)));
    }
    d->wakeUp();
}

QList<SSimFrame> CSimUnit::receivedFrames() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->received;
}

QList<QByteArray> CSimUnit::writes() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->writes;
}

void CSimUnit::clearRecords()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->received.clear();
    d->writes.clear();
}

// Returns false if the count is not reached within the timeout. Every recorded frame or write
// notifies the waiters.
bool CSimUnit::waitForFrames(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(d->mutex);
    return d->recorded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return d->received.size() >= count; });
}

bool CSimUnit::waitForWrites(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(d->mutex);
    return d->recorded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return d->writes.size() >= count; });
}
} // namespace unitsim
