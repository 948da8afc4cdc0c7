/*
 * Passes every write straight to the descriptor, retrying until all bytes are taken; reads always
 * fail with -1.
 */
#include "DescriptorWriter.h"

#include <cerrno>
#include <unistd.h>

CDescriptorWriter::CDescriptorWriter(int nDescriptor) : m_nDescriptor(nDescriptor)
{
    open(QIODevice::WriteOnly);
}

qint64 CDescriptorWriter::readData(char* /*data*/, qint64 /*maxSize*/)
{
    return -1;
}

qint64 CDescriptorWriter::writeData(const char* data, qint64 size)
{
    qint64 nWritten = 0;
    while (nWritten < size)
    {
        const ssize_t n = ::write(m_nDescriptor, data + nWritten, size_t(size - nWritten));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without an error would loop forever, so it fails as EIO to
        // still give a reason.
        if (n <= 0)
        {
            setErrorString(qt_error_string(n < 0 ? errno : EIO));
            return -1;
        }
        nWritten += n;
    }
    return nWritten;
}
