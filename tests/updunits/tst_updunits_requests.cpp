/*
 * Tests the requests a CFan unit object sends over a fake wire: opening ports, plain requests with
 * retries, serial number, startup mode, reading and checking the partition table, the bootloader
 * swap, vent moves and firmware uploads. Each test gets a fresh CFakeWireFixture<CFan> in init and
 * deletes it in cleanup. The fixture's fake unit records every frame it receives and answers from
 * replies queued under a request's code, and its `acknowledge` switch decides whether requests are
 * acknowledged. Uploads find their image through a catalogue factory installed once in
 * initTestCase; its CScriptedCatalogue objects read the global script g_Catalogue, which is reset
 * before each test. Assertions compare frame flag bytes, request payloads, progress values and the
 * texts sent by signalUserInfo.
 */
#include "FakeWireFixture.h"
#include "Fan.h"
#include "Fan_70_PC.h"

#include <QProgressBar>
#include <QTextEdit>
#include <QtTest>

using namespace LinkTest;

namespace
{
// The catalogue the uploads look images up in: one scripted image, and what was asked for.
struct SCatalogueScript
{
    // Set false to make the lookup fail, so uploadImage finds no image and must report it without
    // sending anything.
    bool hasImage = true;
    CFlashImageCatalogue::SImage image;
    // Every lookup appends here, so a test can check which partition type and system the upload
    // asked for, e.g. {3, 1} for PT_APPLICATION on SYS_TOLVANE100.
    QList<QPair<int, int>> asked; // (type, system)
};
// Global because the factory lambda captures nothing; init resets it after the fixture starts, so
// each test begins with one image that has no blocks.
SCatalogueScript g_Catalogue;

class CScriptedCatalogue : public CFlashImageCatalogue
{
public:
    // Records the lookup before checking hasImage, so a failed lookup still shows in `asked`; on
    // success the caller gets a copy of the scripted image.
    bool findUploadImage(CPartitionTable::EPartType type, int system, SImage& image) const override
    {
        g_Catalogue.asked.append({int(type), system});
        if (!g_Catalogue.hasImage)
            return false;
        image = g_Catalogue.image;
        return true;
    }
};

// PlainLen is set apart from the data length, so tests can make data longer or shorter than
// PlainLen. The data cycles through fill..fill+6, e.g. fill 'a', length 9 gives "abcdefgab", which
// lets the chunk comparisons catch shifted offsets.
CFlashImageCatalogue::SMemBlock block(quint32 address, int length, quint32 plainLength, quint16 crc,
                                      char fill)
{
    CFlashImageCatalogue::SMemBlock b;
    b.MemAdr = address;
    b.PlainLen = plainLength;
    b.CRC16 = crc;
    for (int i = 0; i < length; ++i)
        b.Data.append(char(fill + i % 7));
    return b;
}

// One 12-byte table entry: the 4-byte start from u32, then size low and high byte, type, main,
// sub, flags and two reserved bytes. Ten entries fill one 120-byte reply; size 0x109 goes out as
// 0x09, 0x01.
QByteArray partitionEntry(quint32 start, quint16 size, int type, int main, int sub, int flags, int r0 = 0,
                          int r1 = 0)
{
    return u32(start) + bytes({size & 0xFF, size >> 8, type, main, sub, flags, r0, r1});
}

// Byte 5 of a frame is its flag byte in these tests: 0x10 for requests that wait for an
// acknowledgement, 0x50 for the application start, 0x00 for requests sent once.
QList<int> flagsOf(const QList<QByteArray>& frames)
{
    QList<int> out;
    for (const QByteArray& f : frames)
        out << quint8(f[5]);
    return out;
}
} // namespace

// Needed so QTest data columns can carry SMemBlock values and vectors of them in
// uploadRefusesUnsendableImages.
Q_DECLARE_METATYPE(CFlashImageCatalogue::SMemBlock)
Q_DECLARE_METATYPE(QVector<CFlashImageCatalogue::SMemBlock>)

class TestUpdaterRequests : public QObject
{
    Q_OBJECT

    CFakeWireFixture<CFan>* m_pFixture = nullptr;

    // These accessors are only valid between init and cleanup, while m_pFixture is set.
    CFan& fan() { return *m_pFixture->fan; }
    CFakeUnit& unit() { return *m_pFixture->unit; }
    CFakeWire& wire() { return *m_pFixture->wire; }
    static QByteArray reply(const QByteArray& data) { return CFakeWireFixture<CFan>::reply(data); }

private slots:
    // Installed once for the whole run, so every catalogue the fan creates afterwards is a
    // CScriptedCatalogue.
    void initTestCase()
    {
        CFanBase::setImageCatalogueFactory(
            [] { return std::unique_ptr<CFlashImageCatalogue>(new CScriptedCatalogue); });
    }

    void init()
    {
        // A new fixture per test keeps frames, queued replies and the acknowledge switch from
        // leaking between tests.
        m_pFixture = new CFakeWireFixture<CFan>;
        QVERIFY(m_pFixture->start(new CFan(false)));
        g_Catalogue = SCatalogueScript();
    }
    void cleanup()
    {
        delete m_pFixture;
        m_pFixture = nullptr;
    }

    // Each unit object has a port of its own: two can be open at once, and deleting one leaves
    // the other's link alone.
    void eachObjectOwnsItsPort()
    {
        // A second port, so the two unit objects never share a device.
        CSilentPort other;
        auto* second = new CFan_70_PC;
        QSignalSpy info(second, &CFanBase::signalUserInfo);
        QVERIFY(second->openComPort(other.name()));
        // Opening a port announces one info text; opening the same port again must add none.
        QCOMPARE(signalTexts(info), QStringList({"Checking for new devices..."}));
        QCOMPARE(second->getComPortName(), other.name());
        QCOMPARE(fan().getComPortName(), m_pFixture->port.name());

        QVERIFY(second->openComPort(other.name())); // the same port again: nothing happens
        QCOMPARE(info.size(), 1);

        // After the second object is deleted, the fixture's fan must still be able to answer
        // getTimer over its own port, so deleting one object cannot have closed the other's link.
        delete second;
        unit().replies[14] = {reply(bytes({14, 1, 0, 2, 3, 4, 5, 0}))};
        QVERIFY(fan().getTimer(nullptr, nullptr, nullptr, nullptr, nullptr));
    }

    // What the port holds when it is opened answers nothing of ours and goes; the unit's debug
    // messages among it are still shown.
    void portOpenDropsWhatWaitsButShowsDebugMessages()
    {
        QTextEdit view;
        fan().setDebugOutput(&view);
        CSilentPort other;
        CFanBase::setWireFactory(
            [](QIODevice*)
            {
                auto* pWire = new CFakeWire;
                // The bytes wait on the device before the fan reads anything: a reply with code 14
                // and a frame carrying 'h','i' after its first byte. Only "hi" must reach the
                // debug view.
                pWire->device.arrive(reply(bytes({14, 1})) + frame(2, 0, bytes({0x02, 'h', 'i'})), 0);
                return pWire;
            });
        const bool bOpened = fan().openComPort(other.name());
        // Reset before QVERIFY, because a failed check returns at once and would otherwise leave
        // the factory set for later tests.
        CFanBase::setWireFactory(nullptr);
        QVERIFY(bOpened);
        QCOMPARE(view.toPlainText(), QString("hi"));
    }

    void openAnotherPortOrNone()
    {
        CSilentPort other;
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        QVERIFY(fan().openComPort(other.name()));
        QCOMPARE(fan().getComPortName(), other.name());
        QCOMPARE(signalTexts(info), QStringList({"Checking for new devices..."}));

        // An empty name fails, clears the stored port name and asks for the USB cable; an unknown
        // device path gets a different text.
        QVERIFY(!fan().openComPort(QString()));
        QCOMPARE(fan().getComPortName(), QString());
        QCOMPARE(info.last().at(0).toString(), QString("Please connect your application via the USB cable."));

        QVERIFY(!fan().openComPort("/dev/no-such-unit"));
        QCOMPARE(
            info.last().at(0).toString(),
            QString("Unable to open COM port for tolVane100.\nPlease switch your tolVane100 off and then on "
                    "again."));
    }

    void requestsNeedAnOpenPort()
    {
        // With the port closed, every request fails at once and emits no info text; the caller
        // decides what to tell the user.
        fan().closeComPort();
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        CPartitionTable::SPartition table[CPartitionTable::PARTITION_COUNT];
        QVERIFY(!fan().sendRequest(17));
        QVERIFY(!fan().setSerialNumber(1000));
        QVERIFY(!fan().setStartupMode(1));
        QVERIFY(!fan().getPartitionTable(table));
        QVERIFY(!fan().swapBootloaders());
        QVERIFY(!fan().moveVent(SHLP_MoveVent()));
        QVERIFY(!fan().uploadImage(1, CPartitionTable::PT_APPLICATION, nullptr, false));
        QCOMPARE(info.size(), 0);
    }

    void sendRequest_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("acknowledge");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QStringList>("messages");
        // Acknowledged: one frame. Unacknowledged: three frames with flag 0x10, then one message.
        // Code 17 goes out once with flag 0x50 and succeeds without any acknowledgement.
        QTest::newRow("acknowledged") << 4 << true << true << QList<int>{0x10} << QStringList();
        QTest::newRow("three attempts, then given up") << 4 << false << false << QList<int>{0x10, 0x10, 0x10}
                                                       << QStringList{"tolVane100 did not respond - "};
        QTest::newRow("start application waits for nothing")
            << 17 << false << true << QList<int>{0x50} << QStringList();
    }
    void sendRequest()
    {
        QFETCH(int, code);
        QFETCH(bool, acknowledge);
        QFETCH(bool, result);
        QFETCH(QList<int>, flags);
        QFETCH(QStringList, messages);
        unit().acknowledge = acknowledge;
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        QCOMPARE(fan().sendRequest(UINT8(code)), result);
        QCOMPARE(flagsOf(unit().frames), flags);
        // Each attempt carries the request code at byte 8 of the frame.
        for (const QByteArray& f : unit().frames)
            QCOMPARE(f.mid(8, 1), bytes({code}));
        QCOMPARE(signalTexts(info), messages);
    }

    void setSerialNumber()
    {
        // 1000 is 0x03E8, sent low byte first after command byte 3, followed by 34 zero bytes, as
        // a single frame with flag 0x00.
        QVERIFY(fan().setSerialNumber(1000));
        QCOMPARE(unit().frames,
                 QList<QByteArray>({frame(1, 0x00, bytes({3, 0xE8, 0x03, 0, 0}) + QByteArray(34, 0))}));
    }

    void serialNumberRefused_data()
    {
        QTest::addColumn<quint32>("number");
        QTest::addColumn<bool>("acknowledge");
        QTest::addColumn<int>("frames");
        // A serial number of 0 is refused before anything is sent; an unacknowledged one gets a
        // single attempt, not the three that sendRequest makes.
        QTest::newRow("0 is never sent") << 0u << true << 0;
        QTest::newRow("not acknowledged: one attempt") << 1000u << false << 1;
    }
    void serialNumberRefused()
    {
        QFETCH(quint32, number);
        QFETCH(bool, acknowledge);
        QFETCH(int, frames);
        unit().acknowledge = acknowledge;
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        QVERIFY(!fan().setSerialNumber(number));
        QCOMPARE(unit().frames.size(), frames);
        QCOMPARE(info.size(), 0); // the caller reports
    }

    void setStartupMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("acknowledge");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QStringList>("messages");
        // The application start is code 17 with flag 0x50, the same frame sendRequest(17)
        // produces.
        const QByteArray start = frame(1, 0x50, bytes({17}));
        QTest::newRow("mode 0: only the start")
            << 0 << false << true << QList<QByteArray>{start} << QStringList();
        // A nonzero mode is sent first as code 18 with the mode. The start follows only if that is
        // acknowledged; otherwise the call fails with its own message.
        QTest::newRow("mode 1, then the start")
            << 1 << true << true << QList<QByteArray>{frame(1, 0x00, bytes({18, 1})), start} << QStringList();
        QTest::newRow("mode not acknowledged: no start")
            << 1 << false << false << QList<QByteArray>{frame(1, 0x00, bytes({18, 1}))}
            << QStringList{"Unable to set startup mode for application."};
    }
    void setStartupMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, acknowledge);
        QFETCH(bool, result);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QStringList, messages);
        unit().acknowledge = acknowledge;
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        QCOMPARE(fan().setStartupMode(UINT8(mode)), result);
        QCOMPARE(unit().frames, frames);
        QCOMPARE(signalTexts(info), messages);
    }

    // Two replies of ten entries, no code byte: entry fields little-endian.
    void partitionTable()
    {
        QByteArray first, second;
        for (int i = 0; i < 10; ++i)
        {
            // Worked trace for entry 9: start 0x9000, size 0x109, type 1 + 9 % 5 = 5, sub 9. In
            // the second half, i = 9 lands in table[19]: start 0x00A00009, size 0xFF09, flags 1 <<
            // 1 = 2, reserved 0xAB and 9.
            first += partitionEntry(0x1000u * i, quint16(0x100 + i), 1 + i % 5, 2, i, 0);
            second +=
                partitionEntry(0x00A00000u + i, quint16(0xFF00 + i), 3, 9, 10 + i, 1 << (i % 4), 0xAB, i);
        }
        // Both replies are queued for request code 11; entries 0-9 come from the first and 10-19
        // from the second.
        unit().replies[11] = {reply(first), reply(second)};
        CPartitionTable::SPartition table[CPartitionTable::PARTITION_COUNT];
        QVERIFY(fan().getPartitionTable(table));
        QCOMPARE(unit().requests().first(), bytes({11}));
        QCOMPARE(table[0].m_Start, 0u);
        QCOMPARE(table[9].m_Start, 0x9000u);
        QCOMPARE(int(table[9].m_Size), 0x109);
        QCOMPARE(int(table[9].m_Type), 5);
        QCOMPARE(int(table[9].m_SubVer), 9);
        QCOMPARE(table[19].m_Start, 0x00A00009u);
        QCOMPARE(int(table[19].m_Size), 0xFF09);
        QCOMPARE(int(table[19].m_Type), 3);
        QCOMPARE(int(table[19].m_MainVer), 9);
        QCOMPARE(int(table[19].m_SubVer), 19);
        QCOMPARE(int(table[19].m_CheckFlags), 2);
        QCOMPARE(int(table[19].m_Reserved[0]), 0xAB);
        QCOMPARE(int(table[19].m_Reserved[1]), 9);
    }

    // A reply to an earlier request that comes after this one went out has no place in the table: it
    // is passed over, as a reply of another id is everywhere else.
    void partitionTableAfterALateReply()
    {
        // The first queued reply starts with 12, not this request's code, and is skipped without a
        // message; the halves of 0x11 and 0x22 bytes then give starts of 0x11111111 and
        // 0x22222222.
        unit().replies[11] = {reply(bytes({12}) + QByteArray(38, 0)), reply(QByteArray(120, 0x11)),
                              reply(QByteArray(120, 0x22))};
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        CPartitionTable::SPartition table[CPartitionTable::PARTITION_COUNT];
        QVERIFY(fan().getPartitionTable(table));
        QCOMPARE(table[0].m_Start, 0x11111111u);
        QCOMPARE(table[19].m_Start, 0x22222222u);
        QCOMPARE(signalTexts(info), QStringList());
    }

    void partitionTableRefused_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("firstHalfKept");
        const QByteArray good = reply(QByteArray(120, 0x11));
        // A reply two bytes short of 120 is refused, and so is a 120-byte frame of another command
        // (3, flag 0x10). When the second reply never comes, the first half stays in the table.
        QTest::newRow("118 bytes") << QList<QByteArray>{reply(QByteArray(118, 0))}
                                   << "tolVane100 did respond with the wrong packet - " << false;
        QTest::newRow("debug command") << QList<QByteArray>{frame(3, 0x10, QByteArray(120, 0))}
                                       << "tolVane100 did respond with the wrong packet - " << false;
        QTest::newRow("second reply missing")
            << QList<QByteArray>{good} << "tolVane100 did not (correctly) respond - " << true;
    }
    void partitionTableRefused()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QString, message);
        QFETCH(bool, firstHalfKept);
        unit().replies[11] = replies;
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        CPartitionTable::SPartition table[CPartitionTable::PARTITION_COUNT];
        QVERIFY(!fan().getPartitionTable(table));
        QCOMPARE(signalTexts(info), QStringList({message}));
        QCOMPARE(table[9].m_Start, firstHalfKept ? 0x11111111u : 0u);
    }

    void checkPartition_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<bool>("result");
        // Two entries of type 3. By the rows, flag 0x02 on any entry of the type fails a check of
        // the main copy, and 0x08 fails a check of the mirror.
        const QByteArray good = partitionEntry(0, 1, 3, 2, 1, 0x05) + partitionEntry(0, 1, 3, 2, 1, 0x01);
        QTest::newRow("type present, CRCs good") << good << 3 << false << true;
        QTest::newRow("type present, mirror asked") << good << 3 << true << true;
        QTest::newRow("type absent") << good << 4 << false << false;
        QTest::newRow("one entry with a bad CRC")
            << good + partitionEntry(0, 1, 3, 2, 1, 0x02) << 3 << false << false;
        QTest::newRow("bad CRC, mirror asked")
            << good + partitionEntry(0, 1, 3, 2, 1, 0x02) << 3 << true << true;
        QTest::newRow("bad mirror CRC") << good + partitionEntry(0, 1, 3, 2, 1, 0x08) << 3 << true << false;
        QTest::newRow("bad mirror CRC, main asked")
            << good + partitionEntry(0, 1, 3, 2, 1, 0x08) << 3 << false << true;
    }
    void checkPartition()
    {
        QFETCH(QByteArray, entries);
        QFETCH(int, type);
        QFETCH(bool, mirror);
        QFETCH(bool, result);
        // Padded to 240 bytes, i.e. 20 entries of 12, and split into the two 120-byte replies that
        // getPartitionTable reads.
        const QByteArray table = entries.leftJustified(240, 0);
        unit().replies[11] = {reply(table.left(120)), reply(table.mid(120))};
        QCOMPARE(fan().checkPartition(type, mirror), result);
    }

    void swapBootloaders_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("messages");
        // A reply starting with 10 is accepted whatever follows, even with no return code; a reply
        // with another code, or none at all, fails with its own message.
        QTest::newRow("any return code")
            << QList<QByteArray>{reply(bytes({10, 0xEE, 0x34, 0x12}))} << true << QStringList();
        QTest::newRow("short reply") << QList<QByteArray>{reply(bytes({10}))} << true << QStringList();
        // The swap is answered with id 0x10A, not with its request's code.
        QTest::newRow("request's own code") << QList<QByteArray>{reply(bytes({6, 0, 0, 0}))} << false
                                            << QStringList{"tolVane100 did respond with the wrong packet - "};
        QTest::newRow("wrong id") << QList<QByteArray>{reply(bytes({7, 0, 0, 0}))} << false
                                  << QStringList{"tolVane100 did respond with the wrong packet - "};
        QTest::newRow("no reply") << QList<QByteArray>() << false
                                  << QStringList{"tolVane100 did not (correctly) respond - "};
    }
    void swapBootloaders()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(bool, result);
        QFETCH(QStringList, messages);
        unit().replies[6] = replies;
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        QCOMPARE(fan().swapBootloaders(), result);
        // The swap request is code 6 with flag 0x10, even though its answer carries another code.
        QCOMPARE(unit().frames.first(), frame(1, 0x10, bytes({6})));
        QCOMPARE(signalTexts(info), messages);
    }

    // Vent and position go out unchecked; one attempt, no reply read.
    void moveVent()
    {
        SHLP_MoveVent move;
        move.m_Vent = 7;
        // 0xFF is sent as given; the fan does not check the range.
        move.m_Position = 0xFF;
        QVERIFY(fan().moveVent(move));
        QCOMPARE(unit().frames.first(), frame(1, 0x00, bytes({28, 7, 0xFF})));

        // Without an acknowledgement the move fails after exactly one frame.
        unit().acknowledge = false;
        unit().frames.clear();
        QVERIFY(!fan().moveVent(SHLP_MoveVent()));
        QCOMPARE(unit().frames, QList<QByteArray>({frame(1, 0x00, bytes({28, 0, 0}))}));
    }

    // A block of 1000 bytes with PlainLen 995 goes out as five chunks of 192 and one of 40, the
    // last one telling the 5 bytes beyond PlainLen; enciphered data carry flag 0x01.
    void uploadOneBlock()
    {
        g_Catalogue.image.MainVer = 2;
        g_Catalogue.image.SubVer = 12;
        g_Catalogue.image.StartAdr = 39081;
        g_Catalogue.image.Encrypted = true;
        g_Catalogue.image.MemBlocks = {block(0x00012000, 1000, 995, 0xBEEF, 'a')};
        QProgressBar bar;
        QSignalSpy progress(&bar, &QProgressBar::valueChanged);

        QVERIFY(fan().uploadImage(CFlashImageCatalogue::SYS_TOLVANE100, CPartitionTable::PT_APPLICATION, &bar,
                                  false));
        QCOMPARE(g_Catalogue.asked, (QList<QPair<int, int>>{{3, 1}}));
        const QList<QByteArray> requests = unit().requests();
        // Mode 4, the header (7), six data records (8), the end (9) and mode 5: ten requests in
        // all.
        QCOMPARE(requests.size(), 1 + 1 + 6 + 1 + 1);
        QCOMPARE(unit().frames.first(), frame(1, 0x10, bytes({4})));
        // Header trace: code 7; address 0x00012000 as 00 20 01 00; PlainLen 995 = 0x03E3 as E3 03;
        // type 3; versions 2 and 12; StartAdr 39081 = 0x98A9 as A9 98 00 00; CRC 0xBEEF as EF BE.
        QCOMPARE(unit().frames.at(1), frame(1, 0x10,
                                            bytes({7, 0x00, 0x20, 0x01, 0x00, 0xE3, 0x03, 3, 2, 12, 0xA9,
                                                   0x98, 0x00, 0x00, 0xEF, 0xBE})));
        // 1000 = 5 * 192 + 40, and only the last chunk reports the 1000 - 995 = 5 bytes beyond
        // PlainLen.
        const int lengths[6] = {192, 192, 192, 192, 192, 40};
        const int tails[6] = {0, 0, 0, 0, 0, 5};
        const QByteArray data = g_Catalogue.image.MemBlocks[0].Data;
        for (int i = 0; i < 6; ++i)
        {
            const QByteArray& record = requests[2 + i];
            // Every record is 200 bytes (8-byte head plus 192 data), also the last one that holds
            // only 40 data bytes.
            QCOMPARE(record.size(), 200);
            // 0x10 for an acknowledged request, plus 0x01 because the image is encrypted.
            QCOMPARE(quint8(unit().frames.at(2 + i).at(5)), quint8(0x11));
            // Head: code 8, tail count, chunk length low byte first, then the chunk address, which
            // advances by 192 per chunk from the block's MemAdr.
            QCOMPARE(record.left(8),
                     bytes({8, tails[i], lengths[i] & 0xFF, lengths[i] >> 8}) + u32(0x00012000u + 192 * i));
            QCOMPARE(record.mid(8, lengths[i]), data.mid(192 * i, lengths[i]));
        }
        QCOMPARE(unit().frames.at(8), frame(1, 0x10, bytes({9})));
        QCOMPARE(unit().frames.at(9), frame(1, 0x10, bytes({5})));
        // Without waiting, the only pause is a single 750 ms one.
        QCOMPARE(wire().pauses, QVector<int>({750}));
        QList<int> values;
        for (const auto& args : progress)
            values << args.at(0).toInt();
        // The bar follows bytes sent out of 1000, truncated: 192 gives 19, 384 gives 38, 576 gives
        // 57, 768 gives 76, 960 gives 96, all 1000 give 100.
        QCOMPARE(values, QList<int>({0, 19, 38, 57, 76, 96, 100}));
    }

    // The bridge firmware is looked up as type 5 and announced as the Wi-Fi module's type 4, whose
    // header byte 7 carries bits 16-19 of PlainLen; waiting adds the Wi-Fi module's pauses, the
    // long ones in slices that keep the window alive and fill the bar.
    void uploadBridgeWithWaits()
    {
        // 0x2F00A = 192522 bytes needs more than 16 bits, which only the Wi-Fi module's header can
        // carry.
        g_Catalogue.image.MemBlocks = {block(0x20000, 0x2F00A, 0x2F00A, 7, 'x')};
        QProgressBar bar;
        QList<int> values;
        QObject::connect(&bar, &QProgressBar::valueChanged, [&](int nValue) { values << nValue; });
        QVERIFY(fan().uploadImage(CFlashImageCatalogue::SYS_TOLVANE100, CPartitionTable::PT_WIFI_BRIDGE, &bar,
                                  true));
        QCOMPARE(g_Catalogue.asked, (QList<QPair<int, int>>{{5, 1}}));
        // Address 0x20000 as 00 00 02 00; PlainLen's low 16 bits as 0A F0; byte 7 = 36 = 0x24,
        // i.e. bits 16-19 (2) in the high nibble and type 4 in the low one.
        QCOMPARE(unit().requests().at(1), bytes({7, 0, 0, 2, 0, 0x0A, 0xF0, 36, 0, 0, 0, 0, 0, 0, 7, 0}));
        QCOMPARE(quint8(unit().frames.at(2).at(5)), quint8(0x10)); // plain data: no flag 0x01
        // Two 15 s waits cut into WAIT_SLICE_MS slices, then 100 ms after each of the 192522 / 192
        // = 1002.7, i.e. 1003 chunks, then the final 750 ms.
        const int nSlices = 15000 / CFanBase::WAIT_SLICE_MS;
        const int nChunks = (0x2F00A + 191) / 192;
        QCOMPARE(wire().pauses, QVector<int>(2 * nSlices, CFanBase::WAIT_SLICE_MS) +
                                    QVector<int>(nChunks, 100) + QVector<int>{750});
        QCOMPARE(values.mid(0, 3), (QList<int>{1, 2, 4})); // the wait after request 4
        // By the last slice of the first wait, the bar is full.
        QCOMPARE(values.at(nSlices - 1), 100);
    }

    // An image the unit could not take as it is is refused before request 4: nothing is sent.
    void uploadRefusesUnsendableImages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QVector<CFlashImageCatalogue::SMemBlock>>("blocks");
        const auto plain = [](int length, quint32 plainLength)
        { return block(0x1000, length, plainLength, 1, 'a'); };
        // 70000 exceeds 16 bits for the application, and 0x100000 exceeds the 20 bits of type 4.
        // Refused as well: a second block with 100 data bytes but PlainLen 101, plain data padded
        // past PlainLen, encrypted data of 100 bytes (not a multiple of 8), and no blocks.
        QTest::newRow("application beyond 16 bits")
            << 3 << false << QVector<CFlashImageCatalogue::SMemBlock>{plain(70000, 70000)};
        QTest::newRow("Wi-Fi module beyond 20 bits")
            << 4 << false << QVector<CFlashImageCatalogue::SMemBlock>{plain(0x100000, 0x100000)};
        QTest::newRow("plain data shorter than PlainLen")
            << 3 << false << QVector<CFlashImageCatalogue::SMemBlock>{plain(100, 100), plain(100, 101)};
        QTest::newRow("plain data padded")
            << 1 << false << QVector<CFlashImageCatalogue::SMemBlock>{plain(104, 100)};
        QTest::newRow("enciphered data not padded to 8")
            << 3 << true << QVector<CFlashImageCatalogue::SMemBlock>{plain(100, 100)};
        QTest::newRow("no blocks") << 3 << true << QVector<CFlashImageCatalogue::SMemBlock>();
    }
    void uploadRefusesUnsendableImages()
    {
        QFETCH(int, type);
        QFETCH(bool, encrypted);
        QFETCH(QVector<CFlashImageCatalogue::SMemBlock>, blocks);
        g_Catalogue.image.Encrypted = encrypted;
        g_Catalogue.image.MemBlocks = blocks;
        QProgressBar bar;
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        QVERIFY(!fan().uploadImage(CFlashImageCatalogue::SYS_TOLVANE100, CPartitionTable::EPartType(type),
                                   &bar, false));
        // Refused before request 4, so not a single frame reaches the unit.
        QVERIFY(unit().frames.isEmpty());
        QCOMPARE(
            signalTexts(info),
            QStringList{"The firmware image for the tolVane100 is missing or damaged.\nNothing was sent to "
                        "the tolVane100."});
    }

    void uploadEmptyBlock()
    {
        // A zero-length block sends mode 4, the header, no data record, the end and mode 5. The
        // bar is set once, to 0.
        g_Catalogue.image.MemBlocks = {block(0x4000, 0, 0, 0, 'x')};
        QProgressBar bar;
        QSignalSpy progress(&bar, &QProgressBar::valueChanged);
        QVERIFY(fan().uploadImage(CFlashImageCatalogue::SYS_TOLVANE_PLUS, CPartitionTable::PT_APPLICATION,
                                  &bar, false));
        // SYS_TOLVANE_PLUS is looked up as system 2.
        QCOMPARE(g_Catalogue.asked, (QList<QPair<int, int>>{{3, 2}}));
        QList<QByteArray> codes;
        for (const QByteArray& r : unit().requests())
            codes << r.left(1);
        QCOMPARE(codes, QList<QByteArray>({bytes({4}), bytes({7}), bytes({9}), bytes({5})}));
        QCOMPARE(progress.size(), 1);
        QCOMPARE(bar.value(), 0);
    }

    // A failure in the second block ends the image there: no end message, no later block, no mode 5.
    void uploadStopsInTheSecondBlock()
    {
        g_Catalogue.image.MemBlocks = {block(0x1000, 100, 100, 1, 'a'), block(0x2000, 100, 100, 2, 'b'),
                                       block(0x3000, 100, 100, 3, 'c')};
        // Wraps the fixture's own write handler so the unit still records and answers each write.
        // The check runs after that, so the fifth frame (the second block's header) is still
        // acknowledged and only later frames are not.
        wire().device.onWrite = [&, inner = wire().device.onWrite](const QByteArray& b)
        {
            inner(b);
            if (unit().frames.size() == 5) // request 4 and the first block went through, the next header too
                unit().acknowledge = false;
        };
        QProgressBar bar;
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        QVERIFY(!fan().uploadImage(CFlashImageCatalogue::SYS_TOLVANE100, CPartitionTable::PT_APPLICATION,
                                   &bar, false));
        QList<int> codes;
        for (const QByteArray& r : unit().requests())
            codes << quint8(r[0]);
        // Mode 4, header, one record and end for block 1; header for block 2; then its first
        // record three times unacknowledged. No end, no third block, no mode 5.
        QCOMPARE(codes, QList<int>({4, 7, 8, 9, 7, 8, 8, 8}));
        QCOMPARE(signalTexts(info),
                 QStringList({"Error sending data to tolVane100.",
                              "The update process failed. Please switch off your "
                              "tolVane100.\nThen switch in on again and retry the update."}));
    }

    void uploadWithoutImageOrUnit_data()
    {
        QTest::addColumn<bool>("hasImage");
        QTest::addColumn<bool>("acknowledge");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QStringList>("messages");
        // Without an image nothing is sent. When mode 4 goes unanswered, it is tried three times
        // and the upload stops there.
        QTest::newRow("no image: nothing sent, the user told")
            << false << true << QList<int>{}
            << QStringList{
                   "The firmware image for the tolVane100 is missing or damaged.\nNothing was sent to the "
                   "tolVane100."};
        QTest::newRow("mode 4 unanswered")
            << true << false << QList<int>{0x10, 0x10, 0x10} << QStringList{"tolVane100 did not respond - "};
    }
    void uploadWithoutImageOrUnit()
    {
        QFETCH(bool, hasImage);
        QFETCH(bool, acknowledge);
        QFETCH(QList<int>, flags);
        QFETCH(QStringList, messages);
        g_Catalogue.hasImage = hasImage;
        g_Catalogue.image.MemBlocks = {block(0x1000, 10, 10, 1, 'a')};
        unit().acknowledge = acknowledge;
        QProgressBar bar;
        QSignalSpy info(&fan(), &CFanBase::signalUserInfo);
        QVERIFY(!fan().uploadImage(CFlashImageCatalogue::SYS_TOLVANE100, CPartitionTable::PT_BOOTLOADER_1,
                                   &bar, false));
        QCOMPARE(flagsOf(unit().frames), flags);
        // In both rows, only mode 4 requests ever reach the unit.
        for (const QByteArray& r : unit().requests())
            QCOMPARE(r, bytes({4}));
        QCOMPARE(signalTexts(info), messages);
    }
};

// Creates the application object that the QProgressBar and QTextEdit widgets in these tests need.
QTEST_MAIN(TestUpdaterRequests)
#include "tst_updunits_requests.moc"
