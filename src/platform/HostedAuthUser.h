#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

// The hosted authentication service's member: its identifier is always present, the rest
// may be absent (null text, empty URL).
class HostedAuthUser
{
    Q_GADGET
    Q_PROPERTY(QString uid MEMBER uid CONSTANT)
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QUrl photoURL MEMBER photoURL CONSTANT)
public:
    QString uid;
    QString displayName;
    QString email;
    QUrl photoURL;

    bool operator==(const HostedAuthUser &) const = default;
};
