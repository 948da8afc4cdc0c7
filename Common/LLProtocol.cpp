/*
 * Carries link packets over a CLLProtocolWire. Send writes a packet's chunks and, unless no
 * acknowledgement is wanted, waits for one; Receive waits for a matching data packet and answers
 * it with an acknowledgement. Both rest on RecSinglePacketNoAck, which polls the wire, feeds the
 * bytes to the packet's parser, hands the bytes the packet did not take back to the wire through
 * Consume, and passes over packets the caller does not await. ProcessDebugMsg takes the unit's
 * debug messages out of every stream before a caller sees them, and DrainStale empties the port
 * before each send so an old answer is never read as the new one.
 */
#include "LLProtocol.h"

#include <QDebug>
#include <algorithm>

namespace
{
// Names a state for the log when a wait ends mid-packet; the completed states fall to the default
// and give an empty text.
const char* stateName(CLLProtocolPacket::EReceiveState state)
{
    switch (state)
    {
    case CLLProtocolPacket::RS_READING_NOT_STARTED:
        return "CLLProtocolPacket::RS_READING_NOT_STARTED";
    case CLLProtocolPacket::RS_HEADER_STARTED:
        return "CLLProtocolPacket::RS_HEADER_STARTED";
    case CLLProtocolPacket::RS_HEADER_COMPLETED:
        return "CLLProtocolPacket::RS_HEADER_COMPLETED";
    case CLLProtocolPacket::RS_DATA_STARTED:
        return "CLLProtocolPacket::RS_DATA_STARTED";
    case CLLProtocolPacket::RS_DATA_COMPLETED:
        return "CLLProtocolPacket::RS_DATA_COMPLETED";
    case CLLProtocolPacket::RS_CRC_STARTED:
        return "CLLProtocolPacket::RS_CRC_STARTED";
    default:
        return "";
    }
}

// Relies on the enum placing both completed states after RS_CRC_STARTED; a packet not yet started
// or still being parsed is not complete.
bool isComplete(const CLLProtocolPacket& packet)
{
    return packet.GetReceiveState() > CLLProtocolPacket::RS_CRC_STARTED;
}

// Debug message ids (command 2).
constexpr UINT16 DEBUG_ID_INT = 0x201;
constexpr UINT16 DEBUG_ID_TEXT = 0x202;
} // namespace

CLLProtocol::CLLProtocol(CLLProtocolWire& wire, CDebugMessageView* debugView)
    : m_Wire(wire), m_pDebugView(debugView)
{
}

// Sends up to three chunks in order, skipping any index for which the packet has no chunk. A chunk
// the wire refuses is sent again after a pause of WRITE_RETRY_PAUSE_MS, and after `attempts`
// refusals of one chunk the whole write fails; with attempts 1, a single refusal costs one pause
// and returns false.
bool CLLProtocol::writePacket(const CLLProtocolPacket& packet, int attempts)
{
    for (int index = 0; index < 3; ++index)
    {
        UINT16 size = 0;
        const UINT8* chunk = packet.GetChunk(index, size);
        if (!chunk)
            continue;
        int failures = 0;
        while (!m_Wire.Send(chunk, size))
        {
            qDebug() << "CLLProtocol::Send: m_Wire.Send failed! Chunk: " << index;
            m_Wire.Sleep(WRITE_RETRY_PAUSE_MS);
            if (++failures >= attempts)
                return false;
        }
    }
    return true;
}

void CLLProtocol::DrainStale()
{
    // Lives across all the drained blocks, so a packet split over two blocks is still assembled.
    CLLProtocolPacket stale;
    m_Wire.Drain(
        [this, &stale](const UINT8* bytes, UINT16 size)
        {
            for (UINT16 untaken = size; untaken > 0;)
            {
                // The parser takes what it can from the untaken rest and lowers untaken; the bytes
                // behind a finished packet are read into the next one after its reset.
                stale.PacketFromBuffer(bytes + (size - untaken), untaken);
                if (isComplete(stale) && !ProcessDebugMsg(stale, m_pDebugView))
                {
                    qDebug() << "Stale packet dropped:" << Qt::hex << stale.GetPacketId();
                    stale.Reset();
                }
            }
        });
}

CLLProtocol::EReturnCode CLLProtocol::Send(CLLProtocolPacket& packet)
{
    // The repeat flag sets both how often the whole exchange is tried and how many refusals one
    // chunk may have.
    const int attempts = packet.IsRepeatWanted() ? 3 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        qDebug() << "Sending packet...:" << attempt;
        // Whatever is there now answers an earlier packet, a late acknowledgement included.
        DrainStale();
        // A failed write uses up one attempt, and the next attempt drains the port again first.
        if (!writePacket(packet, attempts))
            continue;
        if (packet.IsNoAckWanted())
            return RC_SUCCESS;

        qDebug() << "Sending completed, now waiting for ACK...";
        CLLProtocolPacket ack;
        // Only an acknowledgement ends this wait with success; other complete, correct packets are
        // passed over within it.
        if (RecSinglePacketNoAck(ack, IDLE_POLLS, [](const CLLProtocolPacket& p) { return p.IsAck(); }) !=
            RC_SUCCESS)
            continue;
        qDebug() << "Received packet...";
        qDebug() << "Received complete and correct packet";
        qDebug() << "Received ACK packet";
        return RC_SUCCESS;
    }
    qDebug() << "Did not receive ACK packet\n";
    return RC_FAILURE;
}

CLLProtocol::EReturnCode CLLProtocol::RecSinglePacketNoAck(CLLProtocolPacket& packet, UINT16 maxIdlePolls,
                                                           const FAwaited& awaited)
{
    // Starts from an empty packet so that bytes from an earlier call cannot become part of this
    // one.
    packet.Reset();
    // With IDLE_POLLS of 1000 this is 5000 polls, however much arrives.
    const int maxPolls = OVERALL_POLL_FACTOR * maxIdlePolls;
    UINT16 idle = 0;
    int polls = 0;
    // Where the packet now arriving began: the poll of its first bytes and the idle count before it.
    int packetStartPoll = 0;
    UINT16 idleBeforePacket = 0;
    while (idle < maxIdlePolls)
    {
        if (polls++ >= maxPolls)
        {
            qDebug() << "CLLProtocol: no packet within" << maxPolls << "polls";
            break;
        }
        m_Wire.WaitForInput(POLL_MS);
        UINT16 size = 0;
        const UINT8* bytes = m_Wire.Receive(size);
        // An empty poll counts toward the idle limit, so a packet whose bytes stop halfway can
        // time out between them.
        if (!bytes || size == 0)
        {
            ++idle;
            continue;
        }
        // Recorded only for a packet's first bytes, so a packet that is passed over can give back
        // every poll it spanned.
        if (packet.GetReceiveState() == CLLProtocolPacket::RS_READING_NOT_STARTED)
        {
            packetStartPoll = polls;
            idleBeforePacket = idle;
        }
        UINT16 untaken = size;
        packet.PacketFromBuffer(bytes, untaken);
        // Bytes behind the end of the packet stay with the wire and are offered again on the next
        // poll.
        m_Wire.Consume(size, untaken);
        // Any bytes restart the idle count, at 1 rather than 0.
        idle = 1;
        // ProcessDebugMsg has already reset a debug message, so the wait goes on for the real
        // answer.
        if (!isComplete(packet) || ProcessDebugMsg(packet, m_pDebugView))
            continue;
        if (awaited && packet.GetReceiveState() == CLLProtocolPacket::RS_PACKET_COMPLETED_CRC_CORRECT &&
            !awaited(packet))
        {
            // Not this wait's answer, nor its failure (left from an earlier exchange, or a unit that
            // streams), and no sign of life either: the wait goes on as if its polls had been idle.
            qDebug() << "Passed over packet:" << Qt::hex << packet.GetPacketId() << "flags"
                     << packet.GetFlags();
            packet.Reset();
            // A packet begun at poll 10 with idle 3 and passed over at poll 12 leaves idle at 3 +
            // 3 = 6.
            idle = UINT16(idleBeforePacket + (polls - packetStartPoll + 1));
            if (untaken > 0) // what came behind it is read before the wait may end
                idle = std::min(idle, UINT16(maxIdlePolls - 1));
            continue;
        }
        if (untaken > 0)
            qDebug() << "Unused bytes left over!..." << untaken;
        // A packet that failed its CRC also ends the wait here, because `awaited` is only asked
        // about correct packets.
        break;
    }

    const CLLProtocolPacket::EReceiveState state = packet.GetReceiveState();
    if (state == CLLProtocolPacket::RS_PACKET_COMPLETED_CRC_CORRECT)
        return RC_SUCCESS;
    if (state == CLLProtocolPacket::RS_PACKET_COMPLETED_CRC_INCORRECT)
    {
        qDebug() << "Received packet corrupt.";
        return RC_FAILURE;
    }
    qDebug() << "Packet not completlely received.";
    qDebug() << stateName(state);
    // Reset makes the wire forget its buffered bytes, so the rest of the broken packet is not read
    // into the next wait.
    m_Wire.Reset();
    return RC_FAILURE;
}

CLLProtocol::EReturnCode CLLProtocol::Receive(CLLProtocolPacket& packet, int awaitedId)
{
    // ANY_ID accepts every data packet; any other value accepts only that id.
    return Receive(packet, [awaitedId](const CLLProtocolPacket& p)
                   { return awaitedId == ANY_ID || p.GetPacketId() == awaitedId; });
}

CLLProtocol::EReturnCode CLLProtocol::Receive(CLLProtocolPacket& packet, const FAwaited& awaited)
{
    qDebug() << "Try to receicve packet...";
    CLLProtocolPacket passedOver;
    // Acknowledgements are always refused. Each refused data packet overwrites passedOver, so the
    // last one is kept.
    const auto dataAwaited = [&awaited, &passedOver](const CLLProtocolPacket& p)
    {
        if (p.IsAck())
            return false;
        if (awaited(p))
            return true;
        passedOver = p;
        return false;
    };
    if (RecSinglePacketNoAck(packet, IDLE_POLLS, dataAwaited) != RC_SUCCESS)
    {
        qDebug() << "Receive failed.";
        // Only a correct packet that was passed over is handed back, which lets failedReplyText
        // report a wrong answer rather than no answer.
        if (passedOver.GetReceiveState() == CLLProtocolPacket::RS_PACKET_COMPLETED_CRC_CORRECT)
            packet = passedOver;
        return RC_FAILURE;
    }

    CLLProtocolPacket ack;
    // The acknowledgement echoes the received packet's command and carries no data.
    ack.SetPacket(packet.GetCommand(), false, true, false, 0, nullptr);
    qDebug() << "Sending ACK...";
    bool ok = true;
    UINT16 size = 0;
    // Sent once, chunk by chunk, until the packet has no further chunk; unlike writePacket, a
    // refusal here is not retried.
    for (int index = 0; const UINT8* chunk = ack.GetChunk(index, size); ++index)
    {
        if (!m_Wire.Send(chunk, size))
        {
            qDebug() << "Sending failed.";
            ok = false;
            break;
        }
    }
    qDebug() << "Sending completed with success code: " << (ok ? "true" : "false");
    return ok ? RC_SUCCESS : RC_FAILURE;
}

// Takes only complete, correct packets of command LL_CMD_DEBUG. Both message forms skip the first
// data byte.
bool ProcessDebugMsg(CLLProtocolPacket& packet, CDebugMessageView* view)
{
    if (packet.GetReceiveState() != CLLProtocolPacket::RS_PACKET_COMPLETED_CRC_CORRECT ||
        packet.GetCommand() != LL_CMD_DEBUG)
        return false;

    QString text;
    if (view)
    {
        const UINT8* data = packet.GetData();
        const int length = packet.GetLength();
        switch (packet.GetPacketId())
        {
        case DEBUG_ID_TEXT:
        {
            // Ends at the first zero byte or at the end of the data.
            const char* start = reinterpret_cast<const char*>(data + 1);
            // length - 1 keeps the scan within the data that follows the first byte.
            text = QString::fromUtf8(start, int(qstrnlen(start, uint(length - 1))));
            break;
        }
        case DEBUG_ID_INT:
            // A message too short for its number carries no number.
            if (length >= 5)
                text = QString::number(qint32(LE::GetU32(data + 1)));
            break;
        }
        // An id other than the two known ones appends an empty text.
        view->append(text);
    }
    qDebug() << "Debug message received: " << text;
    // The reset puts the packet back to not started, so the caller's loop reads the next packet
    // into it.
    packet.Reset();
    return true;
}
