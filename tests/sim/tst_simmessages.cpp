/*
 * Checks answerMessage, which turns one request payload into the list of reply payloads a
 * simulated unit sends, against models built by SSimUnitModel::make for either unit type. Each
 * test adjusts the model's fields, passes raw request bytes and compares reply codes, lengths or
 * exact bytes. An empty list means the unit sends only its acknowledgement. Several tests also
 * inspect the model afterwards, because answerMessage changes the model it is given: written
 * counters, serial numbers, received packets and request counts end up there. Framing and ports
 * play no part: requests and replies here are the data bytes alone.
 */
#include "SimMessages.h"

#include <QtTest>

using namespace unitsim;

// Needed so EUnitType can serve as a QTest data column.
Q_DECLARE_METATYPE(unitsim::EUnitType)

namespace
{
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// An entry filled with tag, so an entry's position in a reply shows which push it came from.
QByteArray entry(int tag)
{
    return QByteArray(SEC_LOG_ENTRY_SIZE, char(tag));
}

// "code:length" of each reply packet, e.g. "13:37 13:37".
QString shape(const QList<QByteArray>& replies)
{
    QStringList parts;
    // The cast keeps reply codes above 127 from printing as negative numbers.
    for (const QByteArray& r : replies)
        parts << QStringLiteral("%1:%2").arg(quint8(r[0])).arg(r.size());
    return parts.join(QLatin1Char(' '));
}
} // namespace

// Each slot builds its own model, so no slot sees state left by another.
class TestSimMessages : public QObject
{
    Q_OBJECT

private slots:
    // Reply codes and data lengths per request and unit type; an empty shape is an
    // acknowledgement alone.
    void replyShapes_data()
    {
        QTest::addColumn<EUnitType>("type");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("expected");
        const EUnitType t100 = EUnitType::TolVane100, plus = EUnitType::TolVanePlus;
        // Rows whose reply is the same for both types come from this loop; rows that differ by
        // type follow it.
        for (EUnitType t : {t100, plus})
        {
            const char* name = t == t100 ? "100" : "plus";
            // Prefixes every row name with the type, and returns the QTestData reference so the
            // row's columns can be chained with <<.
            auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s %s", name, what); };
            row("identification") << t << hex("01") << QString("2:39");
            row("upload start") << t << hex("07000000000000000000000000000000") << QString("");
            row("upload block") << t << QByteArray(200, '\0').replace(0, 1, hex("08")) << QString("");
            row("upload end") << t << hex("09") << QString("");
            // Code 12, then address 0 and length 16 as little-endian 32-bit values: the reply is
            // the code plus 16 bytes, 17 in all.
            row("memory") << t << hex("0c000000001000000000") << QString("12:17");
            // Code, two-byte day, hour, minute, second and two-byte milliseconds make the 8 bytes;
            // timerAndCounts checks them byte by byte.
            row("timer") << t << hex("0e") << QString("14:8");
            row("start application") << t << hex("11") << QString("");
            row("start-up mode") << t << hex("1202") << QString("");
            row("erase second log") << t << hex("1500") << QString("");
            row("average") << t << hex("16") << QString("");
            // Span 1; the reply is the code, the span and the span's check byte.
            row("check second log") << t << hex("170100") << QString("23:3");
            row("second-log counts") << t << QByteArray(20, '\0').replace(0, 1, hex("18"))
                                     << QString("24:20");
            // Code 27, counter id 1, action 0 (read) and a four-byte value; the reply keeps the
            // same 7-byte layout.
            row("single counter") << t << hex("1b0100ffffffff") << QString("27:7");
            // Code 3 with serial number 1000 (e8 03 00 00, little-endian) in a 39-byte packet;
            // serialNumberWrite covers when the model takes it.
            row("serial number") << t << QByteArray(39, '\0').replace(0, 5, hex("03e8030000")) << QString("");
            row("upload mode begin") << t << hex("04") << QString("");
            row("upload mode end") << t << hex("05") << QString("");
            // The swap is the one reply under a code other than its request's.
            row("bootloader swap") << t << hex("06") << QString("10:4");
            // Two replies of ten 12-byte entries, without a code byte (the first entry starts at 0).
            row("partition table") << t << hex("0b") << QString("0:120 0:120");
            row("vent move") << t << hex("1c0102") << QString("");
            row("unknown code") << t << hex("63") << QString("");
        }
        // The state reply is the code, a zero byte and the state record, whose size depends on the
        // type: 1 + 1 + 26 = 28 and 1 + 1 + 28 = 30.
        QTest::newRow("100 state") << t100 << hex("13") << QString("19:28");
        QTest::newRow("plus state") << plus << hex("13") << QString("19:30");
        // The simulation request is 22 bytes for the 100 unit and 30 bytes for the plus unit.
        QTest::newRow("100 simulation")
            << t100 << QByteArray(22, '\0').replace(0, 1, hex("10")) << QString("");
        QTest::newRow("plus simulation")
            << plus << QByteArray(30, '\0').replace(0, 1, hex("10")) << QString("");
        // A four-byte head and then seven records per packet: 4 + 7 × 26 = 186 and 4 + 7 × 28 =
        // 200.
        QTest::newRow("100 primary log") << t100 << hex("0f") << QString("15:186");
        QTest::newRow("plus primary log") << plus << hex("0f") << QString("15:200");
        // Span 0, start slot 0, count 3. A second-log packet is 166 bytes, a 6-byte head followed
        // by five 32-byte slots, for either type.
        QTest::newRow("100 second log")
            << t100 << QByteArray(166, '\0').replace(0, 6, hex("140000000300")) << QString("20:166");
        QTest::newRow("plus second log")
            << plus << QByteArray(166, '\0').replace(0, 6, hex("140000000300")) << QString("20:166");
        // The code, a zero byte and 144 vent bytes make 146; the Wi-Fi reply is code, status, one
        // RSSI byte and 167 further bytes, 170 in all.
        QTest::newRow("100 vents") << t100 << hex("19") << QString("25:146");
        QTest::newRow("100 Wi-Fi") << t100 << hex("1a") << QString("26:170");
        QTest::newRow("100 credentials")
            << t100 << QByteArray(200, '\0').replace(0, 1, hex("1d")) << QString("");
        // The plus unit has no vents, Wi-Fi or credentials: it acknowledges and says nothing.
        QTest::newRow("plus vents") << plus << hex("19") << QString("");
        QTest::newRow("plus Wi-Fi") << plus << hex("1a") << QString("");
        QTest::newRow("plus credentials")
            << plus << QByteArray(200, '\0').replace(0, 1, hex("1d")) << QString("");
    }

    void replyShapes()
    {
        QFETCH(EUnitType, type);
        QFETCH(QByteArray, request);
        QFETCH(QString, expected);
        // Each row gets a fresh model, so no request sees what an earlier row's request changed.
        SSimUnitModel model = SSimUnitModel::make(type);
        QCOMPARE(shape(answerMessage(model, request)), expected);
    }

    // Runs of records: each packet counts the records still to come, its own included.
    void persistentCounters_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("remaining");
        // Even with no counters, one packet goes out and reports 0.
        QTest::newRow("none") << 0 << QString("0");
        QTest::newRow("one packet") << 8 << QString("8");
        QTest::newRow("three packets") << 20 << QString("20 12 4");
    }

    void persistentCounters()
    {
        QFETCH(int, count);
        QFETCH(QString, remaining);
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
        // The default counters are cleared, so the run holds exactly count of them.
        model.counters.clear();
        for (int i = 0; i < count; ++i)
            model.counters.append(0x01000000u * quint32(i) + 0x0A0B0Cu);
        const QList<QByteArray> replies = answerMessage(model, hex("0d"));
        QStringList got;
        for (const QByteArray& r : replies)
        {
            // Each packet is 37 bytes: the code, the four-byte remaining count, then eight
            // four-byte counters.
            QCOMPARE(r.size(), 37);
            got << QString::number(qFromLittleEndian<quint32>(r.constData() + 1));
        }
        QCOMPARE(got.join(QLatin1Char(' ')), remaining);
        // With 20 counters the packets carry 8, 8 and 4. The first packet starts with counters 0
        // and 1, and the last holds 16 to 19 with its other four slots zeroed.
        if (count == 20)
        {
            QCOMPARE(replies[0].mid(5, 8).toHex(), QByteArray("0c0b0a000c0b0a01"));
            QCOMPARE(replies[2].mid(5, 16).toHex(), QByteArray("0c0b0a100c0b0a110c0b0a120c0b0a13"));
            QCOMPARE(replies[2].mid(21), QByteArray(16, '\0'));
        }
    }

    void singleCounter_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<quint32>("stored");
        // Code 27, counter 3, action 0. The value field is not used for a read, and the reply
        // carries the stored value in little-endian.
        QTest::newRow("read") << hex("1b0300ffffffff") << hex("1b030078563412") << 0x12345678u;
        // Action 1 stores the value and echoes the request unchanged.
        QTest::newRow("write") << hex("1b0301efbeadde") << hex("1b0301efbeadde") << 0xDEADBEEFu;
        // An unknown id or action turns the action byte into 2 and the value into all ones, and
        // leaves the counter alone.
        QTest::newRow("unknown id") << hex("1b5000ffffffff") << hex("1b5002ffffffff") << 0x12345678u;
        QTest::newRow("unknown action") << hex("1b0307efbeadde") << hex("1b0302ffffffff") << 0x12345678u;
    }

    void singleCounter()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(quint32, stored);
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
        // Counter 3 is preset, so a read, an untouched counter and a write can each be told apart.
        model.counters[3] = 0x12345678;
        QCOMPARE(answerMessage(model, request).value(0).toHex(), reply.toHex());
        QCOMPARE(model.counters[3], stored);
    }

    // A unit that keeps its number acknowledges the write all the same, and takes one only when it has none.
    void serialNumberWrite_data()
    {
        QTest::addColumn<quint32>("held");
        QTest::addColumn<bool>("keeps");
        QTest::addColumn<quint32>("after");
        // Every row writes 1000; held is the number the unit has before the write.
        QTest::newRow("takes it") << 100456u << false << 1000u;
        QTest::newRow("keeps its own") << 100456u << true << 100456u;
        QTest::newRow("keeps, but has none") << 0u << true << 1000u;
    }

    void serialNumberWrite()
    {
        QFETCH(quint32, held);
        QFETCH(bool, keeps);
        QFETCH(quint32, after);
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVanePlus);
        model.ident.serialNumber = held;
        model.keepsSerialNumber = keeps;
        // The write is answered by the acknowledgement alone, whatever the model decides.
        QVERIFY(answerMessage(model, QByteArray(39, '\0').replace(0, 5, hex("03e8030000"))).isEmpty());
        QCOMPARE(model.ident.serialNumber, after);
    }

    void timerAndCounts()
    {
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVanePlus);
        model.timerDay = 0x0102;
        model.timerHour = 23;
        model.timerMinute = 59;
        model.timerSecond = 58;
        model.timerMillisecond = 999;
        // Behind code 0e come day 0x0102 as 02 01, hour 23 as 17, minute 59 as 3b, second 58 as 3a
        // and millisecond 999 as e7 03.
        QCOMPARE(answerMessage(model, hex("0e")).value(0).toHex(), QByteArray("0e0201173b3ae703"));

        // Span n gets size 10 × (n + 1). The expected counts reply is code 24, a zero byte, then
        // the sizes, the used counts and the oldest slots, each as a little-endian 16-bit value.
        for (int span = 0; span < SPAN_COUNT; ++span)
            model.secLogs[span].resize(10 * (span + 1));
        for (int i = 0; i < 13; ++i)
            model.secLogs[0].push(entry(i)); // wrapped: oldest 3
        // A single push gives span 2 a used count of 1 and an oldest slot of 0.
        model.secLogs[2].push(entry(1));
        // sizes 10, 20, 30; used 10, 0, 1; oldest 3, 0, 0
        QCOMPARE(answerMessage(model, QByteArray(20, '\0').replace(0, 1, hex("18"))).value(0).toHex(),
                 QByteArray("18000a0014001e000a0000000100030000000000"));
    }

    // The ring wraps inside a chunk; no more entries than the ring holds come back.
    void secondLogRing_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QByteArray>("tags");
        // Code 20, span 1, then start 2 and count 3 as little-endian 16-bit values. The start is a
        // slot index, so slots 2, 3 and 0 give tags 3, 4 and 5.
        QTest::newRow("wraps inside a chunk") << hex("140102000300") << QString("3") << hex("030405");
        QTest::newRow("from the oldest, all") << hex("140102000400") << QString("4") << hex("03040506");
        // From slot 0 with count 9, the count is cut to the four entries held, which are read in
        // slot order: 5, 6, 3, 4.
        QTest::newRow("more than held") << hex("140100000900") << QString("4") << hex("05060304");
        // Span 0 is sized but never filled: the remaining count is 0 and all five slots come back
        // zero.
        QTest::newRow("empty span") << hex("140000000500") << QString("0") << QByteArray();
    }

    void secondLogRing()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, remaining);
        QFETCH(QByteArray, tags);
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
        // Span 0 gets room but no entries, for the empty-span row.
        model.secLogs[0].resize(8);
        model.secLogs[1].resize(4);
        for (int tag = 1; tag <= 6; ++tag)
            model.secLogs[1].push(entry(tag)); // slots hold 5, 6, 3, 4; oldest 2
        // Requests are sent at the 166-byte packet size, with their head followed by zeros.
        request = request.leftJustified(166, '\0');

        const QList<QByteArray> replies = answerMessage(model, request);
        QCOMPARE(replies.size(), 1);
        const QByteArray& r = replies[0];
        QCOMPARE(r.size(), 166);
        QCOMPARE(r.left(4), request.left(2) + QByteArray(2, '\0')); // code, span echo
        QCOMPARE(QString::number(qFromLittleEndian<quint16>(r.constData() + 4)), remaining);
        // Five 32-byte slots start at offset 6; any slot past the returned entries must be zero.
        for (int i = 0; i < 5; ++i)
        {
            const QByteArray slot = r.mid(6 + 32 * i, 32);
            QCOMPARE(slot, i < tags.size() ? entry(tags[i]) : QByteArray(32, '\0'));
        }
    }

    void secondLogInSeveralPackets()
    {
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVanePlus);
        model.secLogs[2].resize(20);
        for (int tag = 1; tag <= 12; ++tag)
            model.secLogs[2].push(entry(tag));
        // Span 2, start 0, count 12. At five entries per packet the counts read 12, 7 and 2, and
        // the last packet carries entries 11 and 12.
        const QList<QByteArray> replies = answerMessage(model, hex("140200000c00").leftJustified(166, '\0'));
        QCOMPARE(replies.size(), 3);
        const quint16 remaining[] = {12, 7, 2};
        for (int p = 0; p < 3; ++p)
        {
            // Every packet echoes span 2 in byte 1.
            QCOMPARE(replies[p][1], char(2));
            QCOMPARE(qFromLittleEndian<quint16>(replies[p].constData() + 4), remaining[p]);
        }
        QCOMPARE(replies[2].mid(6, 64), entry(11) + entry(12));
    }

    void eraseAndCheckSecondLog()
    {
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
        model.secLogCheck[1] = 0x42;
        // The check of span 1 returns its preset byte 0x42 after the code and span.
        QCOMPARE(answerMessage(model, hex("170100")).value(0).toHex(), QByteArray("170142"));
        // The default model already holds second-log entries, so the erase has something to
        // remove.
        QVERIFY(model.secLogs[1].used > 0);
        // Erasing span 1 resets its used count and oldest slot to 0, while span 0 keeps its
        // entries.
        QVERIFY(answerMessage(model, hex("1501")).isEmpty());
        QCOMPARE(model.secLogs[1].used, quint16(0));
        QCOMPARE(model.secLogs[1].oldest, quint16(0));
        QVERIFY(model.secLogs[0].used > 0);
    }

    void primaryLog_data()
    {
        QTest::addColumn<EUnitType>("type");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("100 none") << EUnitType::TolVane100 << 0 << QString("0");
        // At seven records per packet, 9 records go as 7 + 2 and 15 as 7 + 7 + 1, so the counts
        // read 9 2 and 15 8 1.
        QTest::newRow("100 nine") << EUnitType::TolVane100 << 9 << QString("9 2");
        QTest::newRow("plus fifteen") << EUnitType::TolVanePlus << 15 << QString("15 8 1");
    }

    void primaryLog()
    {
        QFETCH(EUnitType, type);
        QFETCH(int, records);
        QFETCH(QString, remaining);
        SSimUnitModel model = SSimUnitModel::make(type);
        // Records are built at the type's state record size, so the packet bodies can be cut back
        // into them.
        const int size = model.stateRecordSize();
        model.primLog.clear();
        for (int i = 0; i < records; ++i)
            model.primLog.append(QByteArray(size, char(i + 1)));
        QStringList got;
        QByteArray entries;
        for (const QByteArray& r : answerMessage(model, hex("0f")))
        {
            // The remaining count sits at bytes 2 and 3, and the records start at byte 4.
            got << QString::number(qFromLittleEndian<quint16>(r.constData() + 2));
            entries += r.mid(4);
        }
        QCOMPARE(got.join(QLatin1Char(' ')), remaining);
        // Joined together, the packet bodies must give back the records in order, record i filled
        // with i + 1.
        for (int i = 0; i < records; ++i)
            QCOMPARE(entries.mid(i * size, size), QByteArray(size, char(i + 1)));
    }

    void reportMemory_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        // Address 0x0ffe, length 4, with the image at 0x1000: the two bytes before the image read
        // as zero, then come aa and bb.
        QTest::newRow("across the image's start") << hex("0cfe0f000004000000") << hex("0c0000aabb");
        // Length 0 at the start of the image gives the code alone.
        QTest::newRow("nothing") << hex("0c0010000000000000") << hex("0c");
        // Address 0x1003, length 2: the image's last byte dd, then a zero for the byte past its
        // end.
        QTest::newRow("beyond the image") << hex("0c0310000002000000") << hex("0cdd00");
    }

    void reportMemory()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
        model.memoryBase = 0x1000;
        model.memory = hex("aabbccdd");
        QCOMPARE(answerMessage(model, request).value(0).toHex(), reply.toHex());
    }

    void reportMemoryNeverExceedsAPacket()
    {
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
        // A length of 0xffffffff is cut so that the reply, code included, is 200 bytes.
        QCOMPARE(answerMessage(model, hex("0c00000000ffffffff")).value(0).size(), 200);
    }

    void wifiStatusAndVents()
    {
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
        model.wifiStatus = 7;
        // -70 goes out as the byte 0xba, its two's complement.
        model.wifiRssi = -70;
        model.wifiRest = QByteArray(167, char(0x33));
        const QByteArray wifi = answerMessage(model, hex("1a")).value(0);
        // Code 26, status 7 and RSSI 0xba, with wifiRest following from byte 3.
        QCOMPARE(wifi.left(4).toHex(), QByteArray("1a07ba33"));
        QCOMPARE(wifi.mid(3), QByteArray(167, char(0x33)));

        model.vents = QByteArray(144, char(0x5C));
        // The vents reply is code 25, a zero byte, then the 144 vent bytes as stored.
        QCOMPARE(answerMessage(model, hex("19")).value(0), hex("1900") + QByteArray(144, char(0x5C)));
    }

    // The unit keeps the credentials and reports their outcome in the Wi-Fi status.
    void credentials_data()
    {
        QTest::addColumn<quint8>("kind");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<quint8>("status");
        // Kind 2 sets status 3 on success and 4 on failure; kind 1 sets 5 and 6.
        QTest::newRow("update") << quint8(2) << false << quint8(3);
        QTest::newRow("update fails") << quint8(2) << true << quint8(4);
        QTest::newRow("delete") << quint8(1) << false << quint8(5);
        QTest::newRow("delete fails") << quint8(1) << true << quint8(6);
    }

    void credentials()
    {
        QFETCH(quint8, kind);
        QFETCH(bool, fail);
        QFETCH(quint8, status);
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
        model.wifiCredentialsFail = fail;
        // A 200-byte request: code 29, a name at bytes 2 to 5, the kind at byte 72 and four
        // further bytes from byte 73.
        QByteArray request(200, '\0');
        request[0] = char(29);
        request.replace(2, 4, "home");
        request[72] = char(kind);
        request.replace(73, 4, hex("c0a80001"));
        QVERIFY(answerMessage(model, request).isEmpty());
        // The whole request, padding included, is kept exactly as sent.
        QCOMPARE(model.lastCredentials, request);
        // Byte 1 of the Wi-Fi reply is the status.
        QCOMPARE(answerMessage(model, hex("1a")).value(0)[1], char(status));
    }

    void recordsWhatItReceives()
    {
        SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVanePlus);
        // A 30-byte simulation packet for the plus unit: code 16 followed by bytes of 0x21.
        const QByteArray simulation = QByteArray(30, char(0x21)).replace(0, 1, hex("10"));
        QVERIFY(answerMessage(model, simulation).isEmpty());
        QCOMPARE(model.lastSimulationValues, simulation);

        // Code 18 carrying mode 3.
        QVERIFY(answerMessage(model, hex("1203")).isEmpty());
        QCOMPARE(model.startupMode, 3);

        // Average requests get no reply; the model only counts them.
        answerMessage(model, hex("16"));
        answerMessage(model, hex("16"));
        QCOMPARE(model.averageRequests, 2);

        // A 16-byte upload header; the header and the end packet are recorded in the order they
        // arrive.
        const QByteArray header = hex("07001000000002000400000000000000");
        answerMessage(model, header);
        answerMessage(model, hex("09"));
        QCOMPARE(model.uploadRecords, QList<QByteArray>({header, hex("09")}));
    }
};

// Q_OBJECT in a .cpp file needs the moc output included below, and the test runs with a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestSimMessages)
#include "tst_simmessages.moc"
