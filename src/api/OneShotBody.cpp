#include "OneShotBody.h"

#include <cstring>

OneShotBody::OneShotBody(QByteArray data, QObject *parent) : QIODevice(parent), m_data(std::move(data))
{
    open(QIODevice::ReadOnly);
}

bool OneShotBody::seek(qint64)
{
    // Sending reads forward only; Qt seeks only to rewind the body for another send. An empty
    // body is never read, so refusing only after a read would still let it be sent again.
    return false;
}

qint64 OneShotBody::readData(char *data, qint64 maxSize)
{
    const qint64 n = qMin(maxSize, m_data.size() - pos());
    if (n <= 0)
        return 0;
    std::memcpy(data, m_data.constData() + pos(), size_t(n));
    return n;
}

qint64 OneShotBody::writeData(const char *, qint64)
{
    return -1;
}
