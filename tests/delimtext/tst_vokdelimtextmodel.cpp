/*
 * Tests CVokDelimTextModel through in-memory buffers. loadBytes and saveBytes run load and save on
 * a QBuffer with a semicolon separator, a double quote and ISO 8859-1. rowsOf reads cells back
 * until cellData gives an invalid value, and fill builds a model through its editing calls.
 * Data-driven cases pin how records are split (line ends, quotes, blocks of 16384 characters,
 * bounds on a record's size), which bytes are written, how a first cell that begins like a
 * byte-order mark is quoted, and how device failures are reported. Other cases check which signals
 * the model sends as rows, columns and headers change.
 */
#include "FailingDevice.h"
#include "VokDelimTextModel.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QSignalSpy>
#include <QTextStream>
#include <QtTest>

namespace
{
const QChar SEP(';');
const QChar QUOTE('"');
const char* const LATIN1 = "ISO 8859-1";

bool loadBytes(CVokDelimTextModel& model, const QByteArray& bytes, bool header)
{
    // The buffer reads from a copy, because QBuffer wants an array it may change and bytes is
    // const.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return model.load(&buffer, header, SEP, QUOTE, LATIN1);
}

QByteArray saveBytes(CVokDelimTextModel& model, bool header)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!model.save(&buffer, header, SEP, QUOTE, LATIN1))
        return "save failed";
    return bytes;
}

QList<QStringList> rowsOf(const CVokDelimTextModel& model)
{
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        QStringList cells;
        // Columns are read until cellData gives an invalid value, so each row lists only the cells
        // it holds. A short row stays short rather than being padded to columnCount.
        for (int column = 0; model.cellData(row, column).isValid(); ++column)
            cells << model.cellData(row, column).toString();
        rows << cells;
    }
    return rows;
}

// A model holding the given header and rows, built through the model interface.
void fill(CVokDelimTextModel& model, const QStringList& header, const QList<QStringList>& rows, int columns)
{
    // Columns and rows are inserted before any cell is set, since setCellData refuses a place
    // outside them (see cellAndHeaderEditing).
    model.insertColumns(0, columns);
    model.setHeader(header);
    model.insertRows(0, rows.size());
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            QVERIFY(model.setCellData(row, column, rows[row][column]));
}
} // namespace

class TestVokDelimTextModel : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy needs the type registered to record the Qt::Orientation argument of
    // headerDataChanged.
    void initTestCase() { qRegisterMetaType<Qt::Orientation>(); }
    void readsRecords_data();
    void readsRecords();
    void readerEndsAtEndOfInput();
    void recordBoundCountsEveryCharacter_data();
    void recordBoundCountsEveryCharacter();
    void headerRow();
    void writesExactBytes();
    void roundTrip();
    void carriageReturnStaysInItsRow();
    void firstFieldLikeByteOrderMark_data();
    void firstFieldLikeByteOrderMark();
    void saveReportsDeviceFailure_data();
    void saveReportsDeviceFailure();
    void refusesUnusableDevices();
    void modelPassesTester();
    void columnChangesAnnouncedBeforeTheyHappen();
    void emptyHeaderAnnouncesNothing();
    void cellAndHeaderEditing();
    void columnInsertAndRemove();
    void search();
};

void TestVokDelimTextModel::readsRecords_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<int>("columns");

    using Rows = QList<QStringList>;
    // Before CR LF a trailing separator keeps an empty last field, giving 3 columns. Before a lone
    // LF (next case) the empty field is dropped, giving 2.
    QTest::newRow("trailing separator, CR LF keeps an empty field")
        << QByteArray("a;b;\r\n") << Rows{{"a", "b", ""}} << 3;
    QTest::newRow("trailing separator, LF drops it") << QByteArray("a;b;\n") << Rows{{"a", "b"}} << 2;
    // An empty LF line is a row with no cells, while an empty CR LF line is a row with one empty
    // cell. Both count as a row.
    QTest::newRow("empty line LF: row without cells") << QByteArray("\n") << Rows{{}} << 0;
    QTest::newRow("empty line CR LF: one empty cell") << QByteArray("\r\n") << Rows{{""}} << 1;
    QTest::newRow("no line end at end of input") << QByteArray("x;y") << Rows{{"x", "y"}} << 2;
    // At the end of input an empty last field is dropped, whether quoted or not, just as before an
    // LF.
    QTest::newRow("empty last field dropped at end") << QByteArray("x;") << Rows{{"x"}} << 1;
    QTest::newRow("empty quoted last field dropped at end") << QByteArray("x;\"\"") << Rows{{"x"}} << 1;
    QTest::newRow("doubled quote") << QByteArray("\"a\"\"b\";c\n") << Rows{{"a\"b", "c"}} << 2;
    QTest::newRow("CR LF inside quotes becomes LF") << QByteArray("\"a\r\nb\"\n") << Rows{{"a\nb"}} << 1;
    QTest::newRow("lone CR inside quotes becomes LF") << QByteArray("\"a\rb\"\n") << Rows{{"a\nb"}} << 1;
    // Text right after a closing quote puts the field back inside quotes. The ';' is then kept,
    // and the final quote closes the field, giving the single field "abcd;e".
    QTest::newRow("text after closing quote reopens the field")
        << QByteArray("\"ab\"cd;e\"") << Rows{{"abcd;e"}} << 1;
    QTest::newRow("quote inside unquoted field is literal") << QByteArray("ab\"c\n") << Rows{{"ab\"c"}} << 1;
    QTest::newRow("separator inside quotes") << QByteArray("\"x;y\";z\n") << Rows{{"x;y", "z"}} << 2;
    // A lone CR ends a record as LF does, and the CR at the end adds no empty row.
    QTest::newRow("lone CR ends records") << QByteArray("a;b\rc;d\r") << Rows{{"a", "b"}, {"c", "d"}} << 2;
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd") << Rows{{"a"}, {"b"}, {"c"}, {"d"}} << 1;
    // A quote right after a lone CR opens a quoted field of the next record.
    QTest::newRow("quote right after lone CR") << QByteArray("a\r\"b;c\"\n") << Rows{{"a"}, {"b;c"}} << 1;
    QTest::newRow("missing cells") << QByteArray("a;b;c\nd\n;e\n") << Rows{{"a", "b", "c"}, {"d"}, {"", "e"}}
                                   << 3;
    QTest::newRow("ISO 8859-1 bytes")
        << QByteArray("\xe4\xf6;\xdf\n") << Rows{{"\u00e4\u00f6", "\u00df"}} << 2;
    // Empty input still loads, with no rows and 0 columns.
    QTest::newRow("empty input") << QByteArray() << Rows{} << 0;
    // The reader takes the text in blocks of 16384 characters: a line end split between two.
    QTest::newRow("CR LF across a block") << QByteArray(16383, 'a') + "\r\nb\n"
                                          << Rows{{QString(16383, 'a')}, {"b"}} << 1;
    // With 16383 characters before it, the CR is the last character of the first block. Here it
    // must end the row with no LF to follow. In the case above, the LF at the start of the next
    // block must not add an empty row.
    QTest::newRow("lone CR ending a block") << QByteArray(16383, 'a') + "\rb\n"
                                            << Rows{{QString(16383, 'a')}, {"b"}} << 1;
    // The 2 + 16390 characters before the quote put it in the second block. It sits inside an
    // unquoted field, so it stays literal, and the ';' after it still separates.
    QTest::newRow("field across a block") << "x;" + QByteArray(16390, 'a') + "\"b;c\n"
                                          << Rows{{"x", QString(16390, 'a') + "\"b", "c"}} << 3;
}

void TestVokDelimTextModel::readsRecords()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, columns);

    CVokDelimTextModel model;
    QVERIFY(loadBytes(model, input, false));
    QCOMPARE(rowsOf(model), rows);
    // The column count is the most cells any row has, here and in "missing cells" (3 from rows of
    // 3, 1 and 2).
    QCOMPARE(model.columnCount(), columns);
}

void TestVokDelimTextModel::readerEndsAtEndOfInput()
{
    QByteArray bytes("x;y");
    QTextStream stream(&bytes);
    CVokDelimTextModel model;
    QStringList fields;
    QVERIFY(model.readRecord(stream, SEP, QUOTE, fields));
    QCOMPARE(fields, QStringList({"x", "y"}));
    fields.clear();
    // At the end of input readRecord reports no record and adds no field.
    QVERIFY(!model.readRecord(stream, SEP, QUOTE, fields));
    QVERIFY(fields.isEmpty());
}

void TestVokDelimTextModel::recordBoundCountsEveryCharacter_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<bool>("record");
    // The line end counts: "abc;def\n" is 8 characters.
    QTest::newRow("at the bound") << QByteArray("abc;def\n") << 8 << true;
    QTest::newRow("one beyond") << QByteArray("abc;def\n") << 7 << false;
    // The bound applies as the read goes: reaching it inside the first field already gives
    // TOO_LARGE.
    QTest::newRow("inside the first field") << QByteArray("abc;def\n") << 2 << false;
    // Without a line end the record is 7 characters, so a bound of 5 falls inside the last field.
    QTest::newRow("inside the last field, no line end") << QByteArray("abc;def") << 5 << false;
    // 20000 characters span two blocks of 16384, and the count runs across the join: 20000 plus
    // the LF is 20001.
    QTest::newRow("a field across a block, at the bound") << QByteArray(20000, 'a') + "\n" << 20001 << true;
    QTest::newRow("a field across a block, one beyond") << QByteArray(20000, 'a') + "\n" << 20000 << false;
}

void TestVokDelimTextModel::recordBoundCountsEveryCharacter()
{
    QFETCH(QByteArray, input);
    QFETCH(int, maxChars);
    QFETCH(bool, record);
    QTextStream stream(&input);
    CVokDelimTextModel model;
    QStringList fields;
    // Only the second number of the bound varies across these cases, and the results follow it as
    // a count of characters.
    QCOMPARE(model.readRecord(stream, SEP, QUOTE, fields, {10, maxChars}),
             record ? CVokDelimTextModel::ERecordRead::RECORD : CVokDelimTextModel::ERecordRead::TOO_LARGE);
}

void TestVokDelimTextModel::headerRow()
{
    CVokDelimTextModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // An empty input still loads with a header row asked for: no rows, no columns and no header
    // text.
    QVERIFY(loadBytes(model, QByteArray(), true));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());

    // The header has 3 names but a row has 5 cells. So there are 5 columns, and columns 3 and 4
    // have no header text.
    QVERIFY(loadBytes(model, "A;B;C\n1;2;3;4;5\n", true));
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("C"));
    // UserRole gives the same text as the display role; other roles and vertical headers give
    // nothing.
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::UserRole).toString(), QString("C"));
    QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // findHeaderColumn honours the case mode: "b" finds column 1 ("B") only when case is ignored.
    QCOMPARE(model.findHeaderColumn("b", Qt::CaseInsensitive), 1);
    QCOMPARE(model.findHeaderColumn("b", Qt::CaseSensitive), -1);

    // Without a header row the first line is data and no header column is found.
    QVERIFY(loadBytes(model, "A;B;C\n", false));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.findHeaderColumn("A", Qt::CaseSensitive), -1);
    // There is one reset per load, the empty load included.
    QCOMPARE(reset.count(), 3); // attached views learn of every load
}

void TestVokDelimTextModel::writesExactBytes()
{
    CVokDelimTextModel model;
    // The header is longer than the column count: it is written whole.
    fill(model, {"A", "B;C", "D", "E"}, {{"x;y", "s\"t", ""}, {"a"}, {"line\nbreak"}, {}, {"\u00e4\u00df"}},
         3);

    // Each row is padded to the 3 columns, so an empty row writes ";;", while all 4 header names
    // are written. Fields holding the separator, a quote or a line break are quoted, with quotes
    // doubled; plain texts stay bare. Lines end in LF alone, and each of the two accented
    // characters is one byte in ISO 8859-1.
    QCOMPARE(saveBytes(model, true), QByteArray("A;\"B;C\";D;E\n"
                                                "\"x;y\";\"s\"\"t\";\n"
                                                "a;;\n"
                                                "\"line\nbreak\";;\n"
                                                ";;\n"
                                                "\xe4\xdf;;\n"));
    // Without the header row, the first data row starts the output.
    QCOMPARE(saveBytes(model, false).left(8), QByteArray("\"x;y\";\"s"));
}

void TestVokDelimTextModel::roundTrip()
{
    // The cells cover the separator, quotes, a line break, an empty cell and a cell made only of
    // two quotes.
    const QList<QStringList> rows{{"plain", "with;sep", "with \"quotes\""},
                                  {"multi\nline", "", "\"\""},
                                  {"\u00fcml\u00e4ut", ";", "end"}};
    CVokDelimTextModel model;
    fill(model, {"H1", "H;2", "H\"3"}, rows, 3);
    const QByteArray bytes = saveBytes(model, true);

    CVokDelimTextModel reread;
    QVERIFY(loadBytes(reread, bytes, true));
    QCOMPARE(rowsOf(reread), rows);
    QCOMPARE(reread.findHeaderColumn("H\"3", Qt::CaseSensitive), 2);
    // Saving the reread model gives the same bytes again, so here load and save undo each other
    // exactly.
    QCOMPARE(saveBytes(reread, true), bytes);
}

void TestVokDelimTextModel::carriageReturnStaysInItsRow()
{
    CVokDelimTextModel model;
    fill(model, {}, {{"cr\rinside", "next"}}, 2);
    const QByteArray bytes = saveBytes(model, false);
    // A CR inside a cell is quoted so that it stays in its row. Reading it back turns it into LF,
    // as any CR inside quotes is read.
    QCOMPARE(bytes, QByteArray("\"cr\rinside\";next\n"));

    CVokDelimTextModel reread;
    QVERIFY(loadBytes(reread, bytes, false));
    QCOMPARE(rowsOf(reread), QList<QStringList>({{"cr\ninside", "next"}}));
}

// The reader takes a byte-order mark at the start of a file for the file's encoding, whatever the
// codec; a first cell whose bytes begin like one is quoted so that it reads back as written.
void TestVokDelimTextModel::firstFieldLikeByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("bytes");

    // These first bytes, FF FE, begin like a UTF-16 LE mark. Quoting puts a '"' before them, so
    // they are no longer at the start of the file.
    QTest::newRow("UTF-16 LE mark in ISO 8859-1")
        << QByteArray(LATIN1) << false << QString("\u00ff\u00fe\u00e4") << QByteArray("\"\xff\xfe\xe4\";x\n");
    QTest::newRow("UTF-16 BE mark in ISO 8859-1") << QByteArray(LATIN1) << false << QString("\u00fe\u00ffab")
                                                  << QByteArray("\"\xfe\xff"
                                                                "ab\";x\n");
    QTest::newRow("UTF-8 mark in ISO 8859-1, header row")
        << QByteArray(LATIN1) << true << QString("\u00ef\u00bb\u00bfTIM")
        << QByteArray("\"\xef\xbb\xbfTIM\";x\n");
    // Built from the character: a QString made from UTF-8 bytes drops a leading mark.
    QTest::newRow("mark character in UTF-8") << QByteArray("UTF-8") << false << QString(QChar(0xFEFF)) + "a"
                                             << QByteArray("\"\xef\xbb\xbf"
                                                           "a\";x\n");
    // A lone U+00FF, with no U+00FE after it, is written bare.
    QTest::newRow("only the start of the file is quoted")
        << QByteArray(LATIN1) << false << QString("\u00ff") << QByteArray("\xff;x\n");
}

void TestVokDelimTextModel::firstFieldLikeByteOrderMark()
{
    QFETCH(QByteArray, codec);
    QFETCH(bool, header);
    QFETCH(QString, cell);
    QFETCH(QByteArray, bytes);

    CVokDelimTextModel model;
    if (header)
        fill(model, {cell, "x"}, {}, 2);
    else
        fill(model, {}, {{cell, "x"}}, 2);
    // The same buffer is written, then closed and reopened read-only, so the reread sees exactly
    // the saved bytes.
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    // The codec comes from the case, not from LATIN1, so a mark character written in UTF-8 is
    // covered too.
    QVERIFY(model.save(&out, header, SEP, QUOTE, codec.constData()));
    QCOMPARE(saved, bytes);

    out.close();
    out.open(QIODevice::ReadOnly);
    CVokDelimTextModel reread;
    QVERIFY(reread.load(&out, header, SEP, QUOTE, codec.constData()));
    // In the header case the quoted text must come back as the header of column 0; otherwise as
    // cell (0, 0).
    QCOMPARE(header ? reread.headerData(0, Qt::Horizontal).toString() : reread.cellData(0, 0).toString(),
             cell);
}

void TestVokDelimTextModel::saveReportsDeviceFailure_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<bool>("result");

    // Each row is "0123456789;abc\n", 15 bytes.
    QTest::newRow("nothing taken") << 3 << 0 << false;
    QTest::newRow("fails inside the first row") << 3 << 10 << false;
    // 3 rows of 15 bytes make 45, so 44 accepted leaves the last byte unwritten.
    QTest::newRow("fails one byte short") << 3 << 44 << false;
    QTest::newRow("everything taken") << 3 << 45 << true;
    // 4000 rows make 60000 bytes. A failure early on, or at the very last byte (59999), must still
    // turn save into false.
    QTest::newRow("fails early in a large file") << 4000 << 100 << false;
    QTest::newRow("fails near the end of a large file") << 4000 << 59999 << false;
}

void TestVokDelimTextModel::saveReportsDeviceFailure()
{
    QFETCH(int, rows);
    QFETCH(int, accepted);
    QFETCH(bool, result);

    CVokDelimTextModel model;
    model.insertColumns(0, 2);
    model.insertRows(0, rows);
    for (int row = 0; row < rows; ++row)
    {
        model.setCellData(row, 0, "0123456789");
        model.setCellData(row, 1, "abc");
    }
    CFailingDevice device(accepted);
    device.open(QIODevice::WriteOnly);
    // save is true only when the device took every byte.
    QCOMPARE(model.save(&device, false, SEP, QUOTE, LATIN1), result);
    // The written bytes are compared only after a successful save.
    if (result)
        QCOMPARE(device.written(), QByteArray("0123456789;abc\n").repeated(rows));
}

void TestVokDelimTextModel::refusesUnusableDevices()
{
    CVokDelimTextModel model;
    QVERIFY(loadBytes(model, "a;b\n", false));

    QBuffer closed;
    // Loading from a closed buffer fails and leaves the earlier row in place.
    QVERIFY(!model.load(&closed, false, SEP, QUOTE, LATIN1));
    QCOMPARE(model.rowCount(), 1); // unchanged
    QVERIFY(!model.save(&closed, false, SEP, QUOTE, LATIN1));

    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    // A device opened read-only is refused for saving.
    QVERIFY(!model.save(&readOnly, false, SEP, QUOTE, LATIN1));
}

void TestVokDelimTextModel::modelPassesTester()
{
    CVokDelimTextModel model;
    // The tester checks the model's consistency after every change below and reports failures
    // through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QVERIFY(loadBytes(model, "A;B\n1;2;3\n4\n", true));
    // An empty header, then a header longer than the 3 columns ("beyond" has no column).
    model.setHeader({});
    model.setHeader({"X", "Y", "Z", "beyond"});
    QVERIFY(model.insertRows(1, 2));
    QVERIFY(model.insertColumns(1, 2));
    QVERIFY(model.setCellData(2, 4, "v"));
    QVERIFY(model.setHeaderData(4, Qt::Horizontal, "h"));
    QVERIFY(model.removeColumns(0, 2));
    // The load gave 2 rows and the insert 2 more. A count past the end is cut to the 4 rows there,
    // and all are removed.
    QVERIFY(model.removeRows(0, 10));
    QVERIFY(model.insertRow(0));
    // An int goes in through setData and reads back as the text "42".
    QVERIFY(model.setData(model.index(0, 2), 42));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString("42"));
    QVERIFY(loadBytes(model, "", false));
}

void TestVokDelimTextModel::columnChangesAnnouncedBeforeTheyHappen()
{
    CVokDelimTextModel model;
    QVERIFY(loadBytes(model, "a;b;c\n", false));
    QList<int> countsSeen;
    const auto record = [&]() { countsSeen << model.columnCount(); };
    connect(&model, &QAbstractItemModel::columnsAboutToBeInserted, record);
    connect(&model, &QAbstractItemModel::columnsInserted, record);
    connect(&model, &QAbstractItemModel::columnsAboutToBeRemoved, record);
    connect(&model, &QAbstractItemModel::columnsRemoved, record);

    // Inserting at 3 (the column count) appends 2 columns. Removing 10 from column 1 removes the 4
    // up to the end. The counts seen, 3, 5, 5 and 1, show that each about-to signal comes while
    // the old count still holds.
    QVERIFY(model.insertColumns(3, 2));
    QVERIFY(model.removeColumns(1, 10));
    QCOMPARE(countsSeen, QList<int>({3, 5, 5, 1}));
}

void TestVokDelimTextModel::emptyHeaderAnnouncesNothing()
{
    CVokDelimTextModel model;
    QSignalSpy spy(&model, &QAbstractItemModel::headerDataChanged);
    // On an empty model an empty header changes nothing and sends no signal.
    model.setHeader({});
    QCOMPARE(spy.count(), 0);

    QVERIFY(loadBytes(model, "1;2;3\n", false));
    // Two names on three columns send one signal, covering sections 0 to 1, and leave the column
    // count at 3.
    model.setHeader({"A", "B"});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 0);
    QCOMPARE(spy.at(0).at(2).toInt(), 1);
    // setHeader makes names searchable even though the load had no header row, unlike
    // setHeaderData below.
    QCOMPARE(model.findHeaderColumn("B", Qt::CaseSensitive), 1);
    QCOMPARE(model.columnCount(), 3);
}

void TestVokDelimTextModel::cellAndHeaderEditing()
{
    CVokDelimTextModel model;
    QVERIFY(loadBytes(model, "a;b;c;d;e\nx;y\n", false));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Row 1 holds two cells. Setting column 4, within the 5 columns, pads the row with empty
    // cells, and dataChanged names only that cell.
    QVERIFY(model.setCellData(1, 4, "z"));
    QCOMPARE(rowsOf(model).at(1), QStringList({"x", "y", "", "", "z"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 4));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 4));

    // Column 5 and row 2 lie outside the model, and ToolTipRole is not editable. None of these
    // sends a signal, as the count of 1 shows.
    QVERIFY(!model.setCellData(1, 5, "out"));
    QVERIFY(!model.setCellData(2, 0, "out"));
    QVERIFY(!model.setData(model.index(0, 0), "out", Qt::ToolTipRole));
    QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    QCOMPARE(model.data(model.index(0, 0), Qt::UserRole).toString(), QString("a"));
    QCOMPARE(changed.count(), 1);

    QVERIFY(model.flags(model.index(1, 4)) & Qt::ItemIsEditable);
    // The invalid index is not editable.
    QVERIFY(!(model.flags(QModelIndex()) & Qt::ItemIsEditable));

    QVERIFY(model.setHeaderData(2, Qt::Horizontal, "C"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("C"));
    QVERIFY(!model.setHeaderData(5, Qt::Horizontal, "out"));
    QVERIFY(!model.setHeaderData(0, Qt::Vertical, "out"));
    // setHeaderData does not make the model one with a header row.
    QCOMPARE(model.findHeaderColumn("C", Qt::CaseSensitive), -1);
}

void TestVokDelimTextModel::columnInsertAndRemove()
{
    CVokDelimTextModel model;
    QVERIFY(loadBytes(model, "A;B\n1;2;3;4;5\nx\n", true));

    // Inserting 2 columns at 1 moves "B" from column 1 to 3 and puts empty cells into the full
    // row. The row "x" does not reach column 1 and stays as it is.
    QVERIFY(model.insertColumns(1, 2));
    QCOMPARE(model.columnCount(), 7);
    QCOMPARE(model.findHeaderColumn("B", Qt::CaseSensitive), 3);
    QCOMPARE(rowsOf(model), QList<QStringList>({{"1", "", "", "2", "3", "4", "5"}, {"x"}}));

    // 8 lies past the 7 columns and is refused. 7 is a place to insert at but not a column to
    // remove.
    QVERIFY(!model.insertColumns(8, 1));
    QVERIFY(!model.removeColumns(7, 1));
    // From 3, a count of 10 is cut to the 4 columns there, leaving 3 columns and no "B".
    QVERIFY(model.removeColumns(3, 10));
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(rowsOf(model), QList<QStringList>({{"1", "", ""}, {"x"}}));
    QCOMPARE(model.findHeaderColumn("B", Qt::CaseSensitive), -1);

    // With 2 rows, inserting at 3 and removing at 2 are out of range, and a count of 0 is refused.
    QVERIFY(!model.insertRows(3, 1));
    QVERIFY(!model.removeRows(2, 1));
    QVERIFY(!model.insertRows(0, 0));
}

void TestVokDelimTextModel::search()
{
    CVokDelimTextModel model;
    QVERIFY(loadBytes(model, "a;Key\nb\nc;key\n", false));
    // Ignoring case finds "Key" in row 0 first; matching case skips it and finds row 2.
    QCOMPARE(model.findInColumn("KEY", 1, Qt::CaseInsensitive), 0);
    QCOMPARE(model.findInColumn("key", 1, Qt::CaseSensitive), 2);
    // Row 1 ("b") has no column 1, and its missing cell does not match an empty text.
    QCOMPARE(model.findInColumn("", 1, Qt::CaseSensitive), -1); // a missing cell does not match
    // No row reaches column 2.
    QCOMPARE(model.findInColumn("a", 2, Qt::CaseSensitive), -1);
}

QTEST_GUILESS_MAIN(TestVokDelimTextModel)
#include "tst_vokdelimtextmodel.moc"
