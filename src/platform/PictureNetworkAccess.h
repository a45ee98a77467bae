#pragma once

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

// The network access of the app's QML engines, which load the site's pictures (thumbnails,
// avatars, fan photos, pictures in posts). Only http and https (and the app's own resources)
// are fetched; any other scheme gets a reply that fails at once. A reply whose announced or
// received body goes past the limit is ended there: the picture shows as failed and the reply
// never holds much more than the limit, however long the body the site sends.
class PictureNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    // Well above any picture the site shows.
    static constexpr qint64 kDefaultMaxReplyBytes = qint64(16) << 20;

    explicit PictureNetworkAccessManager(qint64 maxReplyBytes = kDefaultMaxReplyBytes,
                                         QObject *parent = nullptr);
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    void bound(QNetworkReply *reply) const;

    qint64 m_maxReplyBytes;
};

// Makes a PictureNetworkAccessManager for each thread of an engine that loads over the network.
class PictureNetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    explicit PictureNetworkAccessFactory(
        qint64 maxReplyBytes = PictureNetworkAccessManager::kDefaultMaxReplyBytes)
        : m_maxReplyBytes(maxReplyBytes)
    {}
    QNetworkAccessManager *create(QObject *parent) override;

    // Gives `engine` a factory with the default limit that lasts as long as the program. Call
    // it before the engine loads anything.
    static void install(QQmlEngine *engine);

private:
    qint64 m_maxReplyBytes;
};
