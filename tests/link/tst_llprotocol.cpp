/*
 * Tests CLLProtocol against the fake wire and unit from LinkTestSupport. Time there is wire.now,
 * advanced by the protocol's polls, so every wait can be checked to the poll. Each test queues
 * arrivals at given poll times with device.arrive, or lets CFakeUnit answer written frames. It
 * then runs Send, Receive or RecSinglePacketNoAck and checks the result code, wire.now, the bytes
 * written, wire resets and write pauses. SView records each debug text the protocol shows.
 */
#include "LLProtocol.h"
#include "LinkTestSupport.h"

#include <QtTest>

using namespace LinkTest;

class TestLLProtocol : public QObject
{
    Q_OBJECT

    struct SView : CDebugMessageView
    {
        // Texts in the order the protocol appended them, including empty ones.
        QStringList texts;
        void append(const QString& strText) override { texts << strText; }
    };

    // Builds a one-byte request. The repeat flag selects between one attempt and three, as the
    // attempts test shows.
    static CLLProtocolPacket request(UINT8 code, bool repeat)
    {
        CLLProtocolPacket p;
        p.SetPacketByte(1, repeat, code);
        return p;
    }

private slots:
    void noAckWantedReturnsOnceWritten()
    {
        CFakeWire wire;
        CLLProtocol protocol(wire);
        CLLProtocolPacket p = request(17, true);
        // With no acknowledgement wanted, Send returns once the write succeeds, without polling.
        p.SetNoAck(true);
        QCOMPARE(protocol.Send(p), CLLProtocol::RC_SUCCESS);
        // Exactly one frame was written, so a request that wants no acknowledgement is never
        // repeated.
        QCOMPARE(wire.device.writes.join(), frame(1, 0x50, bytes({17})));
        QCOMPARE(wire.now, qint64(0)); // nothing was awaited
    }

    // Without an acknowledgement the packet goes out once, or three times with the repeat flag,
    // each attempt waiting 1000 polls of 1 ms.
    void attempts_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("frames");
        QTest::newRow("once") << false << 1;
        QTest::newRow("repeat") << true << 3;
    }
    void attempts()
    {
        QFETCH(bool, repeat);
        QFETCH(int, frames);
        CFakeWire wire;
        CFakeUnit unit(wire);
        // The unit never acknowledges, so each attempt runs its full 1000 polls, giving frames *
        // 1000.
        unit.acknowledge = false;
        CLLProtocol protocol(wire);
        CLLProtocolPacket p = request(13, repeat);
        QCOMPARE(protocol.Send(p), CLLProtocol::RC_FAILURE);
        QCOMPARE(unit.frames.size(), frames);
        QCOMPARE(wire.now, qint64(frames) * 1000);
    }

    void acknowledgementOfAnyCommandIsAccepted()
    {
        CFakeWire wire;
        // An acknowledgement of command 7 arrives at poll 3. Send takes it for the request of
        // command 13 and returns at poll 3.
        wire.device.arrive(ack(7), 3);
        CLLProtocol protocol(wire);
        CLLProtocolPacket p = request(13, false);
        QCOMPARE(protocol.Send(p), CLLProtocol::RC_SUCCESS);
        QCOMPARE(wire.now, qint64(3));
    }

    // Packets a wait passes over are no sign of life: against a unit that keeps sending packets of
    // another id or stray acknowledgements, a wait ends after the idle polls a silent unit gets. The
    // unit's debug messages are, and restart the count: a unit that chatters while it answers works.
    void passedOverPacketsDoNotStretchAWait_data()
    {
        QTest::addColumn<QByteArray>("stream"); // sent by the unit every 20 ms from 10 ms on
        QTest::addColumn<bool>("send");         // awaited: the acknowledgement of Send, else a reply
        QTest::addColumn<qint64>("answerAt");   // -1: never
        QTest::addColumn<QByteArray>("lead");   // what arrives with the answer, in front of it
        QTest::addColumn<int>("result");
        QTest::addColumn<qint64>("endsAt");
        const QByteArray otherId = frame(1, 0x10, bytes({13, 0}));
        const QByteArray debug = frame(2, 0x40, bytes({0x02, 'x'}));
        const int ok = CLLProtocol::RC_SUCCESS;
        const int failed = CLLProtocol::RC_FAILURE;
        // With only other-id packets, the wait ends at poll 1000. An answer at 995 is taken, and
        // one at 1005 is too late.
        QTest::newRow("ack, other id, none")
            << otherId << true << qint64(-1) << QByteArray() << failed << qint64(1000);
        QTest::newRow("ack, other id, in time")
            << otherId << true << qint64(995) << QByteArray() << ok << qint64(995);
        QTest::newRow("ack, other id, late")
            << otherId << true << qint64(1005) << QByteArray() << failed << qint64(1000);
        QTest::newRow("reply, other id, none")
            << otherId << false << qint64(-1) << QByteArray() << failed << qint64(1000);
        QTest::newRow("reply, other id, late")
            << otherId << false << qint64(1005) << QByteArray() << failed << qint64(1000);
        QTest::newRow("reply, stray acks, none")
            << ack() << false << qint64(-1) << QByteArray() << failed << qint64(1000);
        // A debug packet every 20 polls keeps restarting the idle count, so an answer at 3005 is
        // still taken.
        QTest::newRow("ack, debug, later")
            << debug << true << qint64(3005) << QByteArray() << ok << qint64(3005);
        QTest::newRow("reply, debug, later")
            << debug << false << qint64(3005) << QByteArray() << ok << qint64(3005);
        // An answer queued at poll 1000 behind another packet is still read, because a packet on
        // the wire when the wait ends is read whole.
        QTest::newRow("ack behind another id, at the limit")
            << otherId << true << qint64(1000) << otherId << ok << qint64(1000);
    }
    void passedOverPacketsDoNotStretchAWait()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, send);
        QFETCH(qint64, answerAt);
        QFETCH(QByteArray, lead);
        QFETCH(int, result);
        QFETCH(qint64, endsAt);
        CFakeWire wire;
        // Stream packets arrive at 10, 30, 50 and so on. The answer is queued before the stream
        // packet of the slot it falls into, so arrivals stay in time order.
        for (qint64 t = 10; t < 20000; t += 20)
        {
            if (answerAt >= 0 && answerAt >= t - 20 && answerAt < t) // arrivals in time order
                wire.device.arrive(lead + (send ? ack() : frame(1, 0x10, bytes({14, 2}))), answerAt);
            wire.device.arrive(stream, t);
        }
        CLLProtocol protocol(wire);
        CLLProtocolPacket p = request(14, false);
        QCOMPARE(int(send ? protocol.Send(p) : protocol.Receive(p, 0x10E)), result);
        QCOMPARE(wire.now, endsAt);
    }

    // What the port holds when a request is written answers earlier ones: an acknowledgement and a
    // reply of the very id awaited are not this request's, the unit's debug messages are shown.
    void stalePacketsBeforeARequestAreDrained()
    {
        CFakeWire wire;
        // Before the request, the port holds an acknowledgement, a reply of id 0x10E, a debug text
        // and a reply of id 0x10D. Send drains all of them before writing.
        wire.device.arrive(ack() + frame(1, 0x10, bytes({14, 1})) +
                           frame(2, 0x40, bytes({0x02, 'o', 'l', 'd'})) + frame(1, 0x10, bytes({13, 0})));
        CFakeUnit unit(wire);
        // The fresh reply carries 2 and the stale one 1, so data[1] == 2 proves the stale reply
        // was not taken.
        unit.replies[14] << frame(1, 0x10, bytes({14, 2}));
        SView view;
        CLLProtocol protocol(wire, &view);
        CLLProtocolPacket p = request(14, true);
        QCOMPARE(protocol.Send(p), CLLProtocol::RC_SUCCESS);
        CLLProtocolPacket reply;
        QCOMPARE(protocol.Receive(reply, 0x10E), CLLProtocol::RC_SUCCESS);
        QCOMPARE(int(reply.GetData()[1]), 2);
        // The drained debug packet is still shown.
        QCOMPARE(view.texts, QStringList{"old"});
        QCOMPARE(unit.requests(), QList<QByteArray>{bytes({14})}); // sent once
        QCOMPARE(unit.frames.size(), 2);                           // and the fresh reply acknowledged
    }

    // A reply is awaited by its id: acknowledgements and replies of other ids are passed over
    // unanswered; when only they came, the last reply of another id is left for the caller.
    void replyOfAnotherIdIsPassedOver_data()
    {
        QTest::addColumn<QByteArray>("awaited");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("left");
        // The other-id reply arrives at 10, a stray acknowledgement at 600, and the awaited reply,
        // if any, at 900.
        QTest::newRow("then the awaited one")
            << frame(1, 0x10, bytes({14, 2})) << int(CLLProtocol::RC_SUCCESS) << 0x10E;
        // With no awaited reply, the packet left in reply is the last of another id, 0x10D.
        QTest::newRow("only others") << QByteArray() << int(CLLProtocol::RC_FAILURE) << 0x10D;
    }
    void replyOfAnotherIdIsPassedOver()
    {
        QFETCH(QByteArray, awaited);
        QFETCH(int, result);
        QFETCH(int, left);
        CFakeWire wire;
        wire.device.arrive(frame(1, 0x10, bytes({13, 0})), 10);
        wire.device.arrive(ack(), 600);
        wire.device.arrive(awaited, 900);
        CLLProtocol protocol(wire);
        CLLProtocolPacket reply;
        QCOMPARE(int(protocol.Receive(reply, 0x10E)), result);
        QCOMPARE(int(reply.GetPacketId()), left);
        // Only the taken reply is acknowledged; the packets passed over get no answer.
        QCOMPARE(wire.device.writes.join(), result == CLLProtocol::RC_SUCCESS ? ack() : QByteArray());
    }

    // A failed chunk write pauses 1000 ms and writes the same chunk again, as often as attempts allow.
    void writeFailures_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("pauses");
        // Each failed write records one 1000 ms pause. One attempt fails after one pause, and
        // repeat succeeds after two failures.
        QTest::newRow("once, one failure") << false << 1 << int(CLLProtocol::RC_FAILURE) << 1;
        QTest::newRow("repeat, two failures") << true << 2 << int(CLLProtocol::RC_SUCCESS) << 2;
        QTest::newRow("repeat, never writable") << true << 1000 << int(CLLProtocol::RC_FAILURE) << 9;
    }
    void writeFailures()
    {
        QFETCH(bool, repeat);
        QFETCH(int, failures);
        QFETCH(int, result);
        QFETCH(int, pauses);
        CFakeWire wire;
        CFakeUnit unit(wire);
        // The number of writes the device refuses before it accepts one.
        wire.device.failWrites = failures;
        CLLProtocol protocol(wire);
        CLLProtocolPacket p = request(13, repeat);
        QCOMPARE(int(protocol.Send(p)), result);
        QCOMPARE(wire.pauses, QVector<int>(pauses, 1000));
    }

    void shortWriteIsAFailure()
    {
        CFakeWire wire;
        CFakeUnit unit(wire);
        // A write that takes fewer bytes than the frame counts as failed, and the unit never sees
        // a whole frame.
        wire.device.shortWrites = true;
        CLLProtocol protocol(wire);
        CLLProtocolPacket p = request(13, false);
        QCOMPARE(protocol.Send(p), CLLProtocol::RC_FAILURE);
        QVERIFY(unit.frames.isEmpty());
    }

    void receiveAcknowledges()
    {
        CFakeWire wire;
        wire.device.arrive(frame(1, 0, bytes({14, 1, 0, 2, 3, 4, 5, 0})), 20);
        CLLProtocol protocol(wire);
        CLLProtocolPacket reply;
        QCOMPARE(protocol.Receive(reply), CLLProtocol::RC_SUCCESS);
        QCOMPARE(int(reply.GetPacketId()), 0x10E);
        // The exact acknowledgement Receive writes for a reply it accepted.
        QCOMPARE(wire.device.writes.join(), bytes({'q', 'x', 'v', 'o', 1, 0x20, 0, 0, 0xFF, 0xFF}));
    }

    void receivedAcknowledgementIsRefusedAndNotAnswered()
    {
        CFakeWire wire;
        // An acknowledgement is no reply: Receive fails and writes nothing back.
        wire.device.arrive(ack());
        CLLProtocol protocol(wire);
        CLLProtocolPacket reply;
        QCOMPARE(protocol.Receive(reply), CLLProtocol::RC_FAILURE);
        QVERIFY(wire.device.writes.isEmpty());
    }

    void corruptPacketFailsWithoutReset()
    {
        CFakeWire wire;
        QByteArray bad = frame(1, 0, bytes({14, 1}));
        // One byte of an otherwise whole frame is overwritten. Receive rejects the packet but does
        // not reset the wire or acknowledge.
        bad[9] = 0;
        wire.device.arrive(bad);
        CLLProtocol protocol(wire);
        CLLProtocolPacket reply;
        QCOMPARE(protocol.Receive(reply), CLLProtocol::RC_FAILURE);
        QCOMPARE(wire.resets, 0);
        QVERIFY(wire.device.writes.isEmpty());
    }

    void incompletePacketResetsTheWire()
    {
        CFakeWire wire;
        // Only the first 9 bytes arrive, so the packet never completes and the idle limit runs
        // out.
        wire.device.arrive(frame(1, 0, bytes({14, 1, 2})).left(9));
        CLLProtocol protocol(wire);
        CLLProtocolPacket reply;
        QCOMPARE(protocol.RecSinglePacketNoAck(reply, 1000), CLLProtocol::RC_FAILURE);
        QCOMPARE(wire.resets, 1);
        QCOMPARE(wire.now, qint64(1 + 1000 - 1)); // the count restarts at 1 after the bytes
    }

    void idleCountRestartsOnEveryArrival()
    {
        CFakeWire wire;
        const QByteArray reply = frame(1, 0, bytes({14, 1, 2}));
        wire.device.arrive(reply.left(5), 0);
        // The rest arrives 900 polls after the first part, inside the limit, so the packet
        // completes at poll 900.
        wire.device.arrive(reply.mid(5), 900); // within 1000 polls of the last byte
        CLLProtocol protocol(wire);
        CLLProtocolPacket p;
        QCOMPARE(protocol.RecSinglePacketNoAck(p, 1000), CLLProtocol::RC_SUCCESS);
        QCOMPARE(wire.now, qint64(900));
    }

    void noPollsWithoutIdleLimit()
    {
        CFakeWire wire;
        wire.device.arrive(ack());
        CLLProtocol protocol(wire);
        CLLProtocolPacket p;
        // An idle limit of 0 means no poll at all, so even an acknowledgement already waiting is
        // not read.
        QCOMPARE(protocol.RecSinglePacketNoAck(p, 0), CLLProtocol::RC_FAILURE);
        QCOMPARE(wire.now, qint64(0));
    }

    void bytesAfterAPacketStayForTheNext()
    {
        CFakeWire wire;
        // Two frames arrive together. The first read takes one and logs the 12 bytes left over,
        // and the second read takes those.
        wire.device.arrive(frame(1, 0, bytes({13, 1})) + frame(1, 0, bytes({14, 2})));
        CLLProtocol protocol(wire);
        CLLProtocolPacket first;
        CLLProtocolPacket second;
        QTest::ignoreMessage(QtDebugMsg, "Unused bytes left over!... 12");
        QCOMPARE(protocol.RecSinglePacketNoAck(first, 1000), CLLProtocol::RC_SUCCESS);
        QCOMPARE(protocol.RecSinglePacketNoAck(second, 1000), CLLProtocol::RC_SUCCESS);
        QCOMPARE(int(first.GetPacketId()), 0x10D);
        QCOMPARE(int(second.GetPacketId()), 0x10E);
    }

    // Debug packets of the unit are shown and skipped while a packet is awaited.
    void debugMessages_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("shown");
        // The number is four little-endian bytes, so FE FF FF FF shows as -2. Two bytes are too
        // few and show an empty text.
        QTest::newRow("number") << bytes({0x01, 0xFE, 0xFF, 0xFF, 0xFF}) << "-2";
        QTest::newRow("number too short") << bytes({0x01, 0x02}) << "";
        // A text ends at its first zero byte; without one, the rest of the packet is decoded as
        // UTF-8.
        QTest::newRow("text") << bytes({0x02, 'O', 'K', 0, 'x'}) << "OK";
        QTest::newRow("text without end") << bytes({0x02, 0xC3, 0xA4, '!'}) << QString::fromUtf8("\xC3\xA4!");
        // An unknown debug id still appends one empty text.
        QTest::newRow("other id") << bytes({0x07, 'x'}) << "";
    }
    void debugMessages()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, shown);
        CFakeWire wire;
        // The reply behind the debug packet has data starting with 19, reported as id 0x113.
        wire.device.arrive(frame(2, 0, data) + frame(1, 0, bytes({19, 0})), 0);
        SView view;
        CLLProtocol protocol(wire, &view);
        CLLProtocolPacket reply;
        QCOMPARE(protocol.Receive(reply), CLLProtocol::RC_SUCCESS);
        QCOMPARE(int(reply.GetPacketId()), 0x113);
        QCOMPARE(view.texts, QStringList{shown});
    }

    void debugMessageWithoutViewIsSkipped()
    {
        CFakeWire wire;
        wire.device.arrive(frame(2, 0, bytes({0x02, 'h', 'i'})), 0);
        // With no view, the debug packet is dropped, and the acknowledgement at 500 still ends
        // Send successfully.
        wire.device.arrive(ack(), 500);
        CLLProtocol protocol(wire);
        CLLProtocolPacket p = request(13, false);
        QCOMPARE(protocol.Send(p), CLLProtocol::RC_SUCCESS);
    }

    // However the unit keeps talking, a wait ends.
    void endlessInputEnds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("noise") << 0;
        QTest::newRow("debug packets") << 1;
    }
    void endlessInputEnds()
    {
        QFETCH(int, kind);
        CFakeWire wire;
        if (kind == 0)
            wire.device.endlessNoise = true;
        else
            for (int t = 0; t < 20000; t += 2)
                wire.device.arrive(frame(2, 0, bytes({0x02, 'x'})), t);
        CLLProtocol protocol(wire);
        CLLProtocolPacket p = request(13, true);
        QCOMPARE(protocol.Send(p), CLLProtocol::RC_FAILURE);
        // The bound is three attempts, each capped at OVERALL_POLL_FACTOR times the 1000-poll idle
        // limit, however often the count restarts.
        QVERIFY(wire.now <= 3 * CLLProtocol::OVERALL_POLL_FACTOR * 1000);
        CLLProtocolPacket reply;
        // After the failed Send, Receive must also end under the same endless input.
        QCOMPARE(protocol.Receive(reply), CLLProtocol::RC_FAILURE);
    }

    void processDebugMsgLeavesOtherPacketsAlone()
    {
        CLLProtocolPacket p;
        UINT16 count = 0;
        const QByteArray f = frame(1, 0, bytes({2, 9}));
        count = UINT16(f.size());
        p.PacketFromBuffer(f.constData(), count);
        // A frame of kind 1 is not a debug packet: ProcessDebugMsg returns false and leaves its
        // receive state as completed with correct CRC.
        QVERIFY(!ProcessDebugMsg(p, nullptr));
        QCOMPARE(int(p.GetReceiveState()), int(CLLProtocolPacket::RS_PACKET_COMPLETED_CRC_CORRECT));
    }
};

QTEST_MAIN(TestLLProtocol)
#include "tst_llprotocol.moc"
