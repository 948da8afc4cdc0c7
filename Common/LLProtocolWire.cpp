/*
 * Implements the byte wire. The base supplies default polls and a bounded drain, and
 * CLLProtocolWireWin reads a Qt I/O device into one 256-byte block. Consume moves the bytes a
 * parser did not take to the block's front, the next Receive returns them first, and WaitForInput
 * returns at once while such bytes wait.
 */
#include "LLProtocolWire.h"

#include <QIODevice>
#include <QThread>
#include <cstring>

// The base keeps no read-ahead, so there is nothing to hand back.
void CLLProtocolWire::Consume(UINT16, UINT16) {}

void CLLProtocolWire::WaitForInput(UINT16 milliseconds)
{
    Sleep(milliseconds);
}

void CLLProtocolWire::Drain(const std::function<void(const UINT8* bytes, UINT16 size)>& take)
{
    UINT16 size = 0;
    // At most DRAIN_MAX_BLOCKS reads, even while bytes keep coming.
    for (int i = 0; i < DRAIN_MAX_BLOCKS; ++i)
    {
        const UINT8* bytes = Receive(size);
        if (!bytes)
            break;
        if (take)
            take(bytes, size);
    }
}

CLLProtocolWireWin::CLLProtocolWireWin(QIODevice* device) : m_pDevice(device)
{
    m_Clock.start();
    flushDevice();
}

void CLLProtocolWireWin::flushDevice()
{
    // Pushes pending output out without waiting; input the port holds is kept.
    if (m_pDevice)
        m_pDevice->waitForBytesWritten(0);
    m_Pending = 0;
}

void CLLProtocolWireWin::Reset()
{
    flushDevice();
}

bool CLLProtocolWireWin::Send(const void* data, UINT16 size)
{
    if (!data || !m_pDevice)
        return false;
    // A short write loses bytes of the packet: that is a failure, not a success.
    return m_pDevice->write(static_cast<const char*>(data), size) == size;
}

const UINT8* CLLProtocolWireWin::Receive(UINT16& size)
{
    size = 0;
    // Leftover bytes are returned from the front of the block before the device is read again.
    if (m_Pending > 0)
    {
        size = m_Pending;
        m_Pending = 0;
        return m_Buffer;
    }
    if (!m_pDevice || m_pDevice->bytesAvailable() <= 0)
        return nullptr;
    const qint64 n = m_pDevice->read(reinterpret_cast<char*>(m_Buffer), BUFFER_SIZE);
    if (n <= 0)
        return nullptr;
    size = UINT16(n);
    return m_Buffer;
}

void CLLProtocolWireWin::Consume(UINT16 offered, UINT16 untaken)
{
    if (offered > BUFFER_SIZE || untaken > offered)
        return;
    // Of 100 offered bytes with 30 untaken, bytes 70 to 99 move to the front and m_Pending becomes
    // 30.
    std::memmove(m_Buffer, m_Buffer + (offered - untaken), untaken);
    m_Pending = untaken;
}

void CLLProtocolWireWin::Sleep(UINT16 milliseconds)
{
    QThread::msleep(milliseconds);
}

void CLLProtocolWireWin::WaitForInput(UINT16 milliseconds)
{
    if (m_Pending > 0)
        return;
    QElapsedTimer waited;
    waited.start();
    if (m_pDevice && m_pDevice->waitForReadyRead(milliseconds))
        return;
    // A device that cannot wait (or failed at once) leaves the rest of the poll to Sleep.
    const qint64 rest = milliseconds - (waited.nsecsElapsed() + 500000) / 1000000;
    if (rest > 0)
        Sleep(UINT16(rest));
}

qint64 CLLProtocolWireWin::Milliseconds()
{
    return m_Clock.elapsed();
}

qint64 CLLProtocolWireWin::BytesAvailable()
{
    return m_pDevice ? m_pDevice->bytesAvailable() : 0;
}
