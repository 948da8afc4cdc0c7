#pragma once

#include "LLProtocolPacket.h"
#include "LLProtocolWire.h"

#include <functional>

class QString;

// Where the unit's debug messages are shown (the updater's debug field); each message's text is
// appended as it arrives.
class CDebugMessageView
{
public:
    virtual ~CDebugMessageView() = default;
    virtual void append(const QString& strText) = 0;
};

// Sends and receives link packets over a wire with acknowledgements, a bounded number of
// attempts and time-outs counted in polls of up to 1 ms. Debug messages of the unit (command 2) that
// arrive while waiting go to the optional view instead of to the caller. Blocking, one thread.
//
// A request never takes a packet of an earlier exchange as its answer or its failure: what the
// port holds when a packet is sent is drained, and a packet that cannot be the one awaited is
// passed over within the same wait. A unit that stalled and then answers its backlog is thus in
// step again at the next request.
class CLLProtocol
{
public:
    enum EReturnCode
    {
        RC_SUCCESS = 0,
        RC_FAILURE = 3
    };

    // Longest wait of one poll; a poll ends early when bytes arrive.
    static constexpr UINT16 POLL_MS = 1;
    // Polls without a byte that end a wait.
    static constexpr UINT16 IDLE_POLLS = 1000;
    // A wait ends after this many times its idle limit in polls even while bytes keep arriving,
    // so noise or a talkative unit cannot hold a request forever.
    static constexpr int OVERALL_POLL_FACTOR = 5;
    static constexpr UINT16 WRITE_RETRY_PAUSE_MS = 1000;

    explicit CLLProtocol(CLLProtocolWire& wire, CDebugMessageView* debugView = nullptr);

    // Any data packet.
    static constexpr int ANY_ID = -1;

    // Whether a complete, correct packet is the one awaited.
    using FAwaited = std::function<bool(const CLLProtocolPacket&)>;

    EReturnCode Send(CLLProtocolPacket& packet);
    // Waits for a data packet with the id (ANY_ID: any) and acknowledges it; acknowledgements and
    // packets of other ids are passed over unanswered. When none came, the last data packet passed
    // over is left in the argument, so the caller can tell a wrong answer from none.
    EReturnCode Receive(CLLProtocolPacket& packet, int awaitedId = ANY_ID);
    // The same for the data packet `awaited` accepts, for a reply that carries no id.
    EReturnCode Receive(CLLProtocolPacket& packet, const FAwaited& awaited);
    // Waits for one packet and does not acknowledge it. Complete, correct packets `awaited` refuses
    // are passed over (null: none is); they are no input to the wait, so the polls they took count
    // as idle and a unit that keeps sending them cannot stretch it. The unit's debug messages are.
    EReturnCode RecSinglePacketNoAck(CLLProtocolPacket& packet, UINT16 maxIdlePolls,
                                     const FAwaited& awaited = nullptr);
    // Discards what the port holds; the unit's debug messages in it are still shown.
    void DrainStale();

private:
    bool writePacket(const CLLProtocolPacket& packet, int attempts);

    CLLProtocolWire& m_Wire;
    CDebugMessageView* m_pDebugView;
};

// True when the complete packet was a debug message of the unit; it has then been shown
// (when a view is given), logged and reset.
bool ProcessDebugMsg(CLLProtocolPacket& packet, CDebugMessageView* view);
