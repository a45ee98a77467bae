#pragma once

#include <QJsonObject>
#include <QString>

// The member's new bio.
struct SaveBioRequest
{
    QString bio;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"bio", bio);
        return o;
    }
};
