#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The member's favourite band and genre; an empty field is left absent.
struct SaveProfileFieldsRequest
{
    std::optional<QString> favoriteBand;
    std::optional<QString> favoriteGenre;

    QJsonObject toJson() const
    {
        QJsonObject o;
        if (favoriteBand)
            o.insert(u"favorite_band", *favoriteBand);
        if (favoriteGenre)
            o.insert(u"favorite_genre", *favoriteGenre);
        return o;
    }
};
