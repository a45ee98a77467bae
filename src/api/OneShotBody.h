#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read once. When a connection closes before the reply, Qt's
// HTTP stack sends the request again after rewinding its body; a body that cannot rewind
// makes that second send fail (ContentReSendError) instead, so a request that is not safe
// to repeat reaches the site at most once.
class OneShotBody : public QIODevice
{
    Q_OBJECT
public:
    explicit OneShotBody(QByteArray data, QObject *parent = nullptr);

    bool isSequential() const override { return false; } // Qt would buffer a sequential one
    qint64 size() const override { return m_data.size(); }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray m_data;
};
