/*
 * Holds delimited text as a flat Qt table model whose rows are string lists that may be shorter
 * than the column count; a cell past a row's end reads as an empty variant until it is written.
 * load resets the model and fills it from records that readRecord parses with a four-state
 * machine, fed by readChar and by takePlainRun, which copies unquoted runs straight out of a
 * buffer tied to the stream that last filled it. save writes the header and rows back through
 * writeRecord, quoting fields that could not be read back unquoted. Display, edit and user roles
 * all stand for the same cell text.
 */
#include "VokDelimTextModel.h"

#include <QIODevice>
#include <QSet>
#include <QTextCodec>
#include <QTextStream>

#include <limits>

namespace
{
// Outside quotes either character ends a record, and a CR followed by LF counts as one ending;
// inside quotes a CR, or a CR LF pair, is kept as a single LF.
const QChar CR(0x0D);
const QChar LF(0x0A);
// Characters taken from the stream at once by the record reader.
const qint64 READ_BLOCK = 16384;

// data, setData, headerData and setHeaderData treat these roles alike; any other role gets an
// empty variant or false.
bool isTextRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::UserRole;
}

// True when the text, in the stream's encoding, begins with the bytes of a UTF-8, UTF-16 or UTF-32
// byte-order mark.
bool startsLikeByteOrderMark(const QTextStream& stream, const QString& text)
{
    // Three characters are enough to encode the longest mark checked here, the three UTF-8 bytes.
    const QByteArray bytes = stream.codec()->fromUnicode(text.left(3));
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}
} // namespace

CVokDelimTextModel::CVokDelimTextModel(QObject* parent) : QAbstractTableModel(parent) {}

CVokDelimTextModel::~CVokDelimTextModel() = default;

int CVokDelimTextModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has children, so every valid parent reports none.
    return parent.isValid() ? 0 : m_lstRows.size();
}

int CVokDelimTextModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_nColumnCount;
}

QVariant CVokDelimTextModel::data(const QModelIndex& index, int role) const
{
    if (index.parent().isValid() || !isTextRole(role))
        return QVariant();
    return cellData(index.row(), index.column());
}

bool CVokDelimTextModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.parent().isValid() || !isTextRole(role))
        return false;
    return setCellData(index.row(), index.column(), value);
}

// Bounded by the row's own length, not by the column count: column 3 of a row that holds two cells
// gives an invalid variant, not an empty string.
QVariant CVokDelimTextModel::cellData(int row, int column) const
{
    if (row < 0 || row >= m_lstRows.size())
        return QVariant();
    const QStringList& cells = m_lstRows.at(row);
    if (column < 0 || column >= cells.size())
        return QVariant();
    return cells.at(column);
}

// Bounded by the model's column count, so a short row is padded first: writing column 4 of a row
// that holds 2 cells appends empty strings until it holds 5, then sets the last.
bool CVokDelimTextModel::setCellData(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    QStringList& cells = m_lstRows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = value.toString();
    const QModelIndex cell = index(row, column);
    // The empty role list announces every role as changed.
    emit dataChanged(cell, cell, {});
    return true;
}

QVariant CVokDelimTextModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !isTextRole(role) || section < 0 || section >= m_lstHeader.size())
        return QVariant();
    return m_lstHeader.at(section);
}

bool CVokDelimTextModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                       int role)
{
    // Does not set m_bHeaderRow, so findHeaderColumn keeps answering -1 until setHeader or a load
    // with a header row.
    if (section < 0 || section >= columnCount() || orientation != Qt::Horizontal || !isTextRole(role))
        return false;
    while (m_lstHeader.size() <= section)
        m_lstHeader.append(QString());
    m_lstHeader[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

// Example: old header of 5 entries, new of 3, and 4 columns give changed = min(max(3, 5), 4) = 4,
// so sections 0 to 3 are announced; entries past the column count are kept but never announced.
void CVokDelimTextModel::setHeader(const QStringList& list)
{
    // Announce only sections that exist as columns and may have changed; an empty range
    // is not announced at all.
    const int changed = qMin(qMax(list.size(), m_lstHeader.size()), m_nColumnCount);
    m_lstHeader = list;
    m_bHeaderRow = true;
    if (changed > 0)
        emit headerDataChanged(Qt::Horizontal, 0, changed - 1);
}

// The first matching entry wins; without a header row nothing is searched.
int CVokDelimTextModel::findHeaderColumn(const QString& text, Qt::CaseSensitivity cs) const
{
    if (!m_bHeaderRow)
        return -1;
    for (int i = 0; i < m_lstHeader.size(); ++i)
    {
        if (m_lstHeader.at(i).compare(text, cs) == 0)
            return i;
    }
    return -1;
}

// Rows too short to reach the column are passed over; the first matching row wins.
int CVokDelimTextModel::findInColumn(const QString& text, int column, Qt::CaseSensitivity cs) const
{
    if (column < 0 || column >= columnCount())
        return -1;
    for (int row = 0; row < m_lstRows.size(); ++row)
    {
        const QStringList& cells = m_lstRows.at(row);
        if (column < cells.size() && cells.at(column).compare(text, cs) == 0)
            return row;
    }
    return -1;
}

// The new rows are empty lists, so each of their cells reads as an invalid variant until it is
// written.
bool CVokDelimTextModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count <= 0)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_lstRows.insert(row, QStringList());
    endInsertRows();
    return true;
}

// Only lists that reach past `column` are shifted: a row of 2 cells is left alone by an insert at
// column 3, since the new columns already lie past its end.
bool CVokDelimTextModel::insertColumns(int column, int count, const QModelIndex& parent)
{
    if (parent.isValid() || column < 0 || column > columnCount() || count <= 0)
        return false;
    beginInsertColumns(parent, column, column + count - 1);
    m_nColumnCount += count;
    if (m_bHeaderRow && column < m_lstHeader.size())
    {
        for (int i = 0; i < count; ++i)
            m_lstHeader.insert(column, QString());
    }
    for (QStringList& cells : m_lstRows)
    {
        if (cells.size() > column)
        {
            for (int i = 0; i < count; ++i)
                cells.insert(column, QString());
        }
    }
    endInsertColumns();
    return true;
}

// A count running past the end is clipped: removing 5 from row 8 of 10 removes rows 8 and 9.
bool CVokDelimTextModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || row >= rowCount() || count <= 0)
        return false;
    count = qMin(count, rowCount() - row);
    beginRemoveRows(parent, row, row + count - 1);
    m_lstRows.erase(m_lstRows.begin() + row, m_lstRows.begin() + row + count);
    endRemoveRows();
    return true;
}

// Each list loses only the cells it holds, and the header list is trimmed whether or not the model
// has a header row.
bool CVokDelimTextModel::removeColumns(int column, int count, const QModelIndex& parent)
{
    if (parent.isValid() || column < 0 || column >= columnCount() || count <= 0)
        return false;
    count = qMin(count, columnCount() - column);
    beginRemoveColumns(parent, column, column + count - 1);
    m_nColumnCount -= count;
    const auto removeFrom = [column, count](QStringList& list)
    {
        const int end = qMin(list.size(), column + count);
        if (end > column)
            list.erase(list.begin() + column, list.begin() + end);
    };
    removeFrom(m_lstHeader);
    for (QStringList& cells : m_lstRows)
        removeFrom(cells);
    endRemoveColumns();
    return true;
}

// Every cell inside the column count is editable, including those past a short row's end, which
// setCellData pads.
Qt::ItemFlags CVokDelimTextModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.row() >= 0 && index.row() < rowCount() && index.column() >= 0 && index.column() < columnCount())
        f |= Qt::ItemIsEditable;
    return f;
}

// Refills when the block is used up or another stream asks; an empty read leaves no owner, so the
// next call tries the stream again. Callers step back one character only right after a successful
// call, so the position never drops below zero.
bool CVokDelimTextModel::readChar(QTextStream& stream, QChar& ch)
{
    if (m_pBufferStream != &stream || m_nBufferPos >= m_Buffer.size())
    {
        m_Buffer = stream.read(READ_BLOCK);
        m_nBufferPos = 0;
        m_pBufferStream = m_Buffer.isEmpty() ? nullptr : &stream;
        if (!m_pBufferStream)
            return false;
    }
    ch = m_Buffer.at(m_nBufferPos++);
    return true;
}

// Copies up to the first delimiter, quote, CR or LF, the block's end, or the characters left in
// the budget, and does not consume the stopping character. Example: block "abc,d" at position 0
// adds "abc", raises chars by 3 and leaves the position on the comma.
void CVokDelimTextModel::takePlainRun(QString& field, QChar delimiter, QChar quote, qint64& chars,
                                      qint64 nMaxChars)
{
    // At once rather than a character at a time: a year of log rows is mostly such runs.
    const QChar* pText = m_Buffer.constData();
    const int nEnd = int(qMin<qint64>(m_Buffer.size(), m_nBufferPos + (nMaxChars - chars)));
    int nPos = m_nBufferPos;
    while (nPos < nEnd && pText[nPos] != delimiter && pText[nPos] != quote && pText[nPos] != CR &&
           pText[nPos] != LF)
        ++nPos;
    field.append(pText + m_nBufferPos, nPos - m_nBufferPos);
    chars += nPos - m_nBufferPos;
    m_nBufferPos = nPos;
}

// A lone CR still ends the record; the character after it is put back.
void CVokDelimTextModel::skipLineFeed(QTextStream& stream)
{
    QChar ch;
    if (readChar(stream, ch) && ch != LF)
        --m_nBufferPos; // read again as the start of the next record
}

// Without limits; true only for a complete record, false once the input gives no further field.
bool CVokDelimTextModel::readRecord(QTextStream& stream, QChar delimiter, QChar quote, QStringList& fields)
{
    const SRecordLimits unlimited{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    return readRecord(stream, delimiter, quote, fields, unlimited) == ERecordRead::RECORD;
}

// Fields read are appended after those already in `fields`, and only those count against the field
// limit. On TOO_LARGE the stream has moved on and the record is left half read. Every character
// counts against the character limit, quotes and line ends included.
CVokDelimTextModel::ERecordRead CVokDelimTextModel::readRecord(QTextStream& stream, QChar delimiter,
                                                               QChar quote, QStringList& fields,
                                                               const SRecordLimits& limits)
{
    enum EState
    {
        START_OF_FIELD,
        UNQUOTED_FIELD,
        QUOTED_FIELD,
        QUOTE_SEEN
    };

    EState state = START_OF_FIELD;
    QString field;
    const int fieldsBefore = fields.size();
    const auto emitField = [&]()
    {
        fields.append(field);
        field.clear();
    };
    // Fields grow by one per character at most, so the character bound keeps both small while
    // reading; the field bound is checked once the record is read.
    qint64 chars = 0;
    const auto ended = [&](bool bRecord)
    {
        if (fields.size() - fieldsBefore > limits.nMaxFields)
            return ERecordRead::TOO_LARGE;
        return bRecord ? ERecordRead::RECORD : ERecordRead::END;
    };

    QChar ch;
    while (readChar(stream, ch))
    {
        if (++chars > limits.nMaxChars)
            return ERecordRead::TOO_LARGE;
        switch (state)
        {
        case START_OF_FIELD:
            // Only a quote at the start of a field opens a quoted field; inside an unquoted field
            // a quote is kept as text.
            if (ch == quote)
                state = QUOTED_FIELD;
            else if (ch == CR)
            {
                emitField();
                skipLineFeed(stream);
                return ended(true);
            }
            else if (ch == LF)
                return ended(true);
            else if (ch == delimiter)
                emitField();
            else
            {
                // Read again as the start of the run, so the field is made in one piece.
                --m_nBufferPos;
                --chars;
                takePlainRun(field, delimiter, quote, chars, limits.nMaxChars);
                state = UNQUOTED_FIELD;
            }
            break;

        case UNQUOTED_FIELD:
        case QUOTE_SEEN:
            // Two quotes inside a quoted field give one literal quote and keep the field quoted.
            if (ch == quote)
            {
                field.append(quote);
                if (state == QUOTE_SEEN)
                    state = QUOTED_FIELD;
            }
            else if (ch == CR || ch == LF)
            {
                emitField();
                if (ch == CR)
                    skipLineFeed(stream);
                return ended(true);
            }
            else if (ch == delimiter)
            {
                emitField();
                state = START_OF_FIELD;
            }
            else if (state == UNQUOTED_FIELD)
            {
                field.append(ch);
                takePlainRun(field, delimiter, quote, chars, limits.nMaxChars);
            }
            else
            {
                // Any other character after a closing quote is kept and reopens the quoted field,
                // so a later delimiter belongs to the field until another quote closes it.
                field.append(ch);
                state = QUOTED_FIELD;
            }
            break;

        case QUOTED_FIELD:
            if (ch == quote)
                state = QUOTE_SEEN;
            else if (ch == CR)
            {
                field.append(LF);
                skipLineFeed(stream);
            }
            else
                field.append(ch);
            break;
        }
    }

    // End of input: an empty last field is dropped.
    if (!field.isEmpty())
        emitField();
    // Example: "a,b" at end of input gives RECORD with two fields; empty input gives END.
    return ended(fields.size() > fieldsBefore);
}

// Not at the start of a file, so the mark check is skipped.
void CVokDelimTextModel::writeRecord(QTextStream& stream, QChar delimiter, QChar quote,
                                     const QStringList& fields)
{
    writeRecord(stream, delimiter, quote, fields, false);
}

// A quoted field has its quotes doubled: a"b is written as "a""b". The first field of the file is
// also quoted when it begins like a byte-order mark, so a reader does not take its first
// characters for one.
void CVokDelimTextModel::writeRecord(QTextStream& stream, QChar delimiter, QChar quote,
                                     const QStringList& fields, bool atFileStart)
{
    const QString doubledQuote = QString(2, quote);
    for (int i = 0; i < fields.size(); ++i)
    {
        if (i > 0)
            stream << delimiter;
        const QString& field = fields.at(i);
        // A CR is quoted too: unquoted, a reader would end the record there.
        if (field.contains(delimiter) || field.contains(quote) || field.contains(LF) || field.contains(CR) ||
            (atFileStart && i == 0 && startsLikeByteOrderMark(stream, field)))
        {
            QString escaped = field;
            escaped.replace(quote, doubledQuote);
            stream << quote << escaped << quote;
        }
        else
            stream << field;
    }
    // Short lists are padded to the column count: two fields in four columns are written as x,y,,
    // so the row reads back at full width.
    for (int column = fields.size(); column < m_nColumnCount; ++column)
    {
        if (column > 0)
            stream << delimiter;
    }
    stream << LF;
}

// Returns false, leaving the model untouched, only for a null or unreadable device; an empty input
// gives an empty model and true. The column count becomes that of the widest record, header
// included.
bool CVokDelimTextModel::load(QIODevice* pDevice, bool bHeaderRow, QChar delimiter, QChar quote,
                              const char* codec)
{
    if (!pDevice || !pDevice->isReadable())
        return false;
    // Text mode off keeps the CR of each line ending in the stream for the parser to see.
    pDevice->setTextModeEnabled(false);

    beginResetModel();
    m_nColumnCount = 0;
    m_lstHeader.clear();
    m_lstRows.clear();
    m_bHeaderRow = bHeaderRow;

    QTextStream stream(pDevice);
    stream.setCodec(codec);
    // A new stream may sit at the address of an earlier one; clearing the owner keeps readChar
    // from continuing that stream's leftover block.
    m_pBufferStream = nullptr;

    if (!bHeaderRow || readRecord(stream, delimiter, quote, m_lstHeader))
    {
        m_nColumnCount = m_lstHeader.size();
        // Log files repeat the same few values in every column; sharing equal cells keeps a year of
        // rows in a fraction of the memory separate copies would take.
        QSet<QString> cellTexts;
        QStringList fields;
        while (readRecord(stream, delimiter, quote, fields))
        {
            for (QString& field : fields)
                field = *cellTexts.insert(field);
            m_nColumnCount = qMax(m_nColumnCount, fields.size());
            m_lstRows.append(fields);
            fields.clear();
        }
    }
    // Dropping the block after reading ends the tie to a stream that goes out of scope here.
    m_pBufferStream = nullptr;
    m_Buffer.clear();
    endResetModel();
    return true;
}

// Writes a header record when asked, whatever m_bHeaderRow says. Only the first record written
// gets the mark check. Returns false for a null or unwritable device, or when the stream reports
// an error after flushing.
bool CVokDelimTextModel::save(QIODevice* pDevice, bool bHeaderRow, QChar delimiter, QChar quote,
                              const char* codec)
{
    if (!pDevice || !pDevice->isWritable())
        return false;
    pDevice->setTextModeEnabled(false);

    QTextStream stream(pDevice);
    stream.setCodec(codec);
    bool atFileStart = true;
    if (bHeaderRow)
    {
        writeRecord(stream, delimiter, quote, m_lstHeader, atFileStart);
        atFileStart = false;
    }
    for (const QStringList& cells : qAsConst(m_lstRows))
    {
        writeRecord(stream, delimiter, quote, cells, atFileStart);
        atFileStart = false;
    }
    stream.flush();
    return stream.status() == QTextStream::Ok;
}
