#pragma once

#include "DocumentDatabase.h"
#include "JsonReader.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

// An episode on the member's favourites or watchlist, as its saved document holds it.
struct SavedVideo
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QVariant thumbnail READ thumbnailValue CONSTANT) // null when absent
    Q_PROPERTY(QDateTime addedAt READ addedAtValue CONSTANT)    // invalid when absent
public:
    QString id;
    QString title;
    std::optional<QString> thumbnail; // may be the empty text
    std::optional<QDateTime> addedAt;

    QVariant thumbnailValue() const { return thumbnail ? QVariant(*thumbnail) : QVariant(); }
    QDateTime addedAtValue() const { return addedAt.value_or(QDateTime()); }

    // Fields of another kind than expected read as absent (an empty title), never converted.
    static SavedVideo fromDocument(const DocumentSnapshot &document);

    // "addedAt" is a number of seconds since 2001, like the other dates the app stores itself.
    static SavedVideo fromJson(const JsonObject &o);
    QJsonObject toJson() const;

    bool operator==(const SavedVideo &) const = default;
};
