/*
 * Answers each request frame the simulated unit receives. answerMessage picks a handler from a
 * table by the request's first byte. The handler reads little-endian fields from the request,
 * updates the shared SSimUnitModel and returns zero or more reply payloads. An empty list means no
 * answer is sent: that is what empty requests, unknown codes, pure commands and, on other unit
 * types, the 100-only messages get. Multi-record answers are split by chunked into fixed-size
 * packets, each carrying how many records remain.
 */
#include "SimMessages.h"

namespace unitsim
{
namespace
{
using Replies = QList<QByteArray>;

// Reads a little-endian value of `bytes` bytes; bytes past the end of r count as zero, so a short
// request yields 0 rather than failing. For example, 34 12 at the offset gives 0x1234.
quint32 get(const QByteArray& r, int offset, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        if (offset + i < r.size())
            v |= quint32(quint8(r[offset + i])) << (8 * i);
    return v;
}

// Writes value little-endian from offset on; callers size r first, as reply does.
void put(QByteArray& r, int offset, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        r[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// Zero-filled, so any field a handler leaves unset goes out as zeros.
QByteArray reply(quint8 code, int size)
{
    QByteArray r(size, '\0');
    r[0] = char(code);
    return r;
}

bool is100(const SSimUnitModel& m)
{
    return m.type == EUnitType::TolVane100;
}

// Runs of records in packets of `perReply` entries: each packet carries the number of records
// still to come, its own included; no records still makes one packet that says 0.
Replies chunked(const QList<QByteArray>& records, int perReply, int replySize, quint8 code, int countOffset,
                int countBytes, int firstSlot, int slotSize, const QByteArray& head = QByteArray())
{
    Replies out;
    int sent = 0;
    // The do-while always makes at least one packet. With 25 records and 10 per packet, the counts
    // written are 25, 15 and 5. Records longer than slotSize are cut and shorter ones zero-padded.
    do
    {
        QByteArray r = reply(code, replySize);
        // head overwrites the start, code byte included, which lets secLog add its span byte to
        // every packet.
        r.replace(0, head.size(), head);
        put(r, countOffset, quint32(records.size() - sent), countBytes);
        for (int slot = 0; slot < perReply && sent < records.size(); ++slot, ++sent)
            r.replace(firstSlot + slot * slotSize, slotSize,
                      records[sent].leftJustified(slotSize, '\0', true));
        out.append(r);
    } while (sent < records.size());
    return out;
}

Replies ident(SSimUnitModel& m, const QByteArray&)
{
    return {encodeIdent(m.ident, m.type)};
}

Replies setSerialNumber(SSimUnitModel& m, const QByteArray& req)
{
    // Takes the serial from bytes 1 to 4, unless the model keeps its serial and already holds a
    // nonzero one.
    if (!m.keepsSerialNumber || m.ident.serialNumber == 0)
        m.ident.serialNumber = get(req, 1, 4);
    return {};
}

Replies uploadModeBegin(SSimUnitModel& m, const QByteArray&)
{
    m.uploadMode = true;
    return {};
}

Replies uploadModeEnd(SSimUnitModel& m, const QByteArray&)
{
    m.uploadMode = false;
    return {};
}

Replies swapBootloaders(SSimUnitModel& m, const QByteArray&)
{
    ++m.bootloaderSwaps;
    // A unit in a bootloader runs the other one from now on.
    if (m.ident.runningPart == 1 || m.ident.runningPart == 2)
        m.ident.runningPart = quint8(3 - m.ident.runningPart);
    QByteArray r = reply(MSG_SWAP_BOOTLOADERS_REPLY, SWAP_REPLY);
    r[1] = char(m.swapReturnCode);
    put(r, 2, m.flashSecurityBits, 2);
    return {r};
}

Replies partitionTable(SSimUnitModel& m, const QByteArray&)
{
    // Padded or cut to the full table, then sent as two replies: the first PARTITION_REPLY bytes,
    // then what follows, up to as many again.
    const QByteArray table = m.partitions.leftJustified(PARTITION_COUNT * PARTITION_ENTRY_SIZE, '\0', true);
    return {table.left(PARTITION_REPLY), table.mid(PARTITION_REPLY, PARTITION_REPLY)};
}

Replies uploadStart(SSimUnitModel& m, const QByteArray& req)
{
    m.uploadRecords.append(req);
    SSimUploadedBlock block;
    block.header = req;
    // Noted when the block starts, so a later swap doesn't change what this block records.
    block.runningPart = m.ident.runningPart;
    m.uploadedBlocks.append(block);
    return {};
}

Replies uploadData(SSimUnitModel& m, const QByteArray& req)
{
    m.uploadRecords.append(req);
    if (m.uploadedBlocks.isEmpty() || m.uploadedBlocks.last().ended)
        return {}; // data outside a block is not written
    SSimUploadedBlock& block = m.uploadedBlocks.last();
    // Length is in bytes 2-3 and the target address in 4-7, and the payload starts at byte 8;
    // offset is measured from the open block's address.
    const int length = int(get(req, 2, 2));
    const qint64 offset = qint64(get(req, 4, 4)) - block.address();
    // Logged before the checks, so rejected chunks still appear in chunkLengths.
    block.chunkLengths.append(length);
    // A chunk below the block's start, or one claiming more payload than the request carries, is
    // not written.
    if (offset < 0 || length > req.size() - 8)
        return {};
    const QByteArray chunk = req.mid(8, length);
    // Growing the buffer on demand lets chunks arrive out of order; a later chunk overwrites an
    // earlier one at the same place.
    if (block.data.size() < offset + length)
        block.data.resize(int(offset + length));
    block.data.replace(int(offset), length, chunk);
    return {};
}

Replies uploadEnd(SSimUnitModel& m, const QByteArray& req)
{
    m.uploadRecords.append(req);
    // Closes the last block, so uploadData ignores data until the next start.
    if (!m.uploadedBlocks.isEmpty())
        m.uploadedBlocks.last().ended = true;
    return {};
}

Replies moveVent(SSimUnitModel& m, const QByteArray& req)
{
    if (is100(m))
        m.ventMoves.append(req);
    return {};
}

Replies reportMemory(SSimUnitModel& m, const QByteArray& req)
{
    const quint32 address = get(req, 1, 4);
    // Capped so that the reply, code byte included, is at most MEMORY_REPLY_MAX bytes.
    const int length = int(qMin<quint32>(get(req, 5, 4), MEMORY_REPLY_MAX - 1));
    QByteArray r = reply(MSG_REPORT_MEMORY, 1 + length);
    for (int i = 0; i < length; ++i)
    {
        // Addresses map onto memory from memoryBase; reply bytes outside it stay zero.
        const qint64 at = qint64(address) + i - m.memoryBase;
        if (at >= 0 && at < m.memory.size())
            r[1 + i] = m.memory[int(at)];
    }
    return {r};
}

Replies counters(SSimUnitModel& m, const QByteArray&)
{
    QList<QByteArray> values;
    for (quint32 v : m.counters)
    {
        QByteArray b(4, '\0');
        put(b, 0, v, 4);
        values.append(b);
    }
    // Four little-endian bytes per counter; the remaining count is a 4-byte field at byte 1, and
    // slots start at byte 5.
    return chunked(values, COUNTERS_PER_REPLY, COUNTERS_REPLY, MSG_COUNTERS, 1, 4, 5, 4);
}

Replies timer(SSimUnitModel& m, const QByteArray&)
{
    QByteArray r = reply(MSG_TIMER, TIMER_REPLY);
    put(r, 1, m.timerDay, 2);
    r[3] = char(m.timerHour);
    r[4] = char(m.timerMinute);
    r[5] = char(m.timerSecond);
    put(r, 6, m.timerMillisecond, 2);
    return {r};
}

Replies primLog(SSimUnitModel& m, const QByteArray&)
{
    const int size = m.stateRecordSize();
    // One state record per slot from byte 4, with the remaining count in bytes 2-3; the 100 and
    // the plus use different packet sizes.
    return chunked(m.primLog, PRIM_LOG_PER_REPLY, is100(m) ? PRIM_LOG_REPLY_100 : PRIM_LOG_REPLY_PLUS,
                   MSG_PRIM_LOG, 2, 2, 4, size);
}

Replies simulation(SSimUnitModel& m, const QByteArray& req)
{
    m.lastSimulationValues = req;
    return {};
}

Replies startApplication(SSimUnitModel& m, const QByteArray&)
{
    m.ident.runningPart = 3;
    return {};
}

Replies startupMode(SSimUnitModel& m, const QByteArray& req)
{
    m.startupMode = int(get(req, 1, 1));
    return {};
}

Replies state(SSimUnitModel& m, const QByteArray&)
{
    // Byte 1 stays zero; the state, padded or cut to the type's record size, starts at byte 2.
    QByteArray r = reply(MSG_STATE, 2 + m.stateRecordSize());
    r.replace(2, m.stateRecordSize(), m.state.leftJustified(m.stateRecordSize(), '\0', true));
    return {r};
}

// Entries from `first` on, wrapping at the ring's end; never more than the ring holds.
Replies secLog(SSimUnitModel& m, const QByteArray& req)
{
    const quint8 span = quint8(get(req, 1, 1));
    QList<QByteArray> entries;
    if (span < SPAN_COUNT)
    {
        const SSecLogRing& ring = m.secLogs[span];
        const int first = int(get(req, 2, 2));
        // first comes from bytes 2-3 and the count from 4-5. With size 24, first 16 and count 10,
        // this returns ring positions 16 to 23, then 0 and 1.
        const int count = qMin(int(get(req, 4, 2)), int(ring.used));
        for (int i = 0; i < count; ++i)
            entries.append(ring.entries[(first + i) % ring.size()]);
    }
    // Every packet carries the span in byte 1; an unknown span still gets one packet reporting 0
    // entries.
    QByteArray head(2, '\0');
    head[0] = char(MSG_SEC_LOG);
    head[1] = char(span);
    return chunked(entries, SEC_LOG_PER_REPLY, SEC_LOG_REPLY, MSG_SEC_LOG, 4, 2, 6, SEC_LOG_ENTRY_SIZE, head);
}

Replies eraseSecLog(SSimUnitModel& m, const QByteArray& req)
{
    const quint8 span = quint8(get(req, 1, 1));
    if (span < SPAN_COUNT)
        m.secLogs[span].erase();
    return {};
}

Replies average(SSimUnitModel& m, const QByteArray&)
{
    ++m.averageRequests;
    return {};
}

Replies checkSecLog(SSimUnitModel& m, const QByteArray& req)
{
    const quint8 span = quint8(get(req, 1, 1));
    QByteArray r = reply(MSG_CHECK_SEC_LOG, CHECK_REPLY);
    r[1] = char(span);
    // 0xFF marks a span the model doesn't have.
    r[2] = char(span < SPAN_COUNT ? m.secLogCheck[span] : 0xFF);
    return {r};
}

Replies secLogCount(SSimUnitModel& m, const QByteArray&)
{
    QByteArray r = reply(MSG_SEC_LOG_COUNT, SEC_LOG_COUNT_REPLY);
    for (int span = 0; span < SPAN_COUNT; ++span)
    {
        // Two bytes per span in each group: sizes from byte 2, used counts from byte 8, oldest
        // indexes from byte 14.
        put(r, 2 + 2 * span, m.secLogs[span].size(), 2);
        put(r, 8 + 2 * span, m.secLogs[span].used, 2);
        put(r, 14 + 2 * span, m.secLogs[span].oldest, 2);
    }
    return {r};
}

Replies vents(SSimUnitModel& m, const QByteArray&)
{
    // Only the 100 type answers; other types get no reply.
    if (!is100(m))
        return {};
    QByteArray r = reply(MSG_VENTS, VENT_REPLY);
    r.replace(2, VENT_REPLY - 2, m.vents.leftJustified(VENT_REPLY - 2, '\0', true));
    return {r};
}

Replies wifi(SSimUnitModel& m, const QByteArray&)
{
    if (!is100(m))
        return {};
    QByteArray r = reply(MSG_WIFI, WIFI_REPLY);
    r[1] = char(m.wifiStatus);
    r[2] = char(m.wifiRssi);
    r.replace(3, WIFI_REPLY - 3, m.wifiRest.leftJustified(WIFI_REPLY - 3, '\0', true));
    return {r};
}

Replies singleCounter(SSimUnitModel& m, const QByteArray& req)
{
    const quint8 id = quint8(get(req, 1, 1));
    const quint8 action = quint8(get(req, 2, 1));
    QByteArray r = reply(MSG_SINGLE_COUNTER, SINGLE_COUNTER_REPLY);
    r[1] = char(id);
    r[2] = char(action);
    // An unknown counter id, or an action above 1, is answered with action 2 and value 0xFFFFFFFF
    // and changes nothing.
    if (id >= m.counters.size() || action > 1)
    {
        r[2] = char(2);
        put(r, 3, 0xFFFFFFFF, 4);
        return {r};
    }
    // Action 1 stores bytes 3-6 in the counter; both actions then echo its current value.
    if (action == 1)
        m.counters[id] = get(req, 3, 4);
    put(r, 3, m.counters[id], 4);
    return {r};
}

// The outcome shows later in the Wi-Fi status: 3/5 for an update/delete that worked, 4/6 otherwise.
Replies credentials(SSimUnitModel& m, const QByteArray& req)
{
    if (!is100(m))
        return {};
    m.lastCredentials = req;
    // Byte 72 equal to 1 selects delete, any other value update. For example, an update while
    // wifiCredentialsFail is set stores status 3 + 1 = 4.
    const bool remove = get(req, 72, 1) == 1;
    m.wifiStatus = quint8((remove ? 5 : 3) + (m.wifiCredentialsFail ? 1 : 0));
    return {};
}

// Pairs a message code with the function that answers it.
struct SHandler
{
    quint8 code;
    Replies (*answer)(SSimUnitModel&, const QByteArray&);
};

// Searched in order by answerMessage, so the first entry with a matching code answers.
const SHandler HANDLERS[] = {
    {MSG_IDENT, ident},
    {MSG_SET_SERIAL_NUMBER, setSerialNumber},
    {MSG_UPLOAD_MODE_BEGIN, uploadModeBegin},
    {MSG_UPLOAD_MODE_END, uploadModeEnd},
    {MSG_SWAP_BOOTLOADERS, swapBootloaders},
    {MSG_UPLOAD_START, uploadStart},
    {MSG_UPLOAD_DATA, uploadData},
    {MSG_UPLOAD_END, uploadEnd},
    {MSG_PARTITION_TABLE, partitionTable},
    {MSG_REPORT_MEMORY, reportMemory},
    {MSG_COUNTERS, counters},
    {MSG_TIMER, timer},
    {MSG_PRIM_LOG, primLog},
    {MSG_SIMULATION, simulation},
    {MSG_START_APPLICATION, startApplication},
    {MSG_STARTUP_MODE, startupMode},
    {MSG_STATE, state},
    {MSG_SEC_LOG, secLog},
    {MSG_ERASE_SEC_LOG, eraseSecLog},
    {MSG_AVERAGE, average},
    {MSG_CHECK_SEC_LOG, checkSecLog},
    {MSG_SEC_LOG_COUNT, secLogCount},
    {MSG_VENTS, vents},
    {MSG_WIFI, wifi},
    {MSG_SINGLE_COUNTER, singleCounter},
    {MSG_MOVE_VENT, moveVent},
    {MSG_CREDENTIALS, credentials},
};
} // namespace

QList<QByteArray> answerMessage(SSimUnitModel& model, const QByteArray& request)
{
    // An empty request has no code byte to dispatch on, so nothing is answered.
    if (request.isEmpty())
        return {};
    for (const SHandler& h : HANDLERS)
        if (h.code == quint8(request[0]))
            return h.answer(model, request);
    return {};
}
} // namespace unitsim
