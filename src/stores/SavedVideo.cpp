/*
 * Converts a saved episode from its database document, and to and from the app's own JSON. The two
 * readers differ in strictness: a document with missing fields still gives an entry, while the
 * JSON reader asks for id and title as required.
 */
#include "SavedVideo.h"

#include "ReferenceDate.h"

SavedVideo SavedVideo::fromDocument(const DocumentSnapshot &document)
{
    SavedVideo v;
    v.id = document.id;
    const QVariant title = document.fields.value(QStringLiteral("title"));
    if (title.typeId() == QMetaType::QString)
        v.title = title.toString();
    const QVariant thumbnail = document.fields.value(QStringLiteral("thumbnail"));
    if (thumbnail.typeId() == QMetaType::QString)
        v.thumbnail = thumbnail.toString();
    const QVariant addedAt = document.fields.value(QStringLiteral("addedAt"));
    if (addedAt.typeId() == QMetaType::QDateTime)
        v.addedAt = addedAt.toDateTime();
    return v;
}

SavedVideo SavedVideo::fromJson(const JsonObject &o)
{
    SavedVideo v;
    v.id = o.required<QString>(u"id");
    v.title = o.required<QString>(u"title");
    v.thumbnail = o.optional<QString>(u"thumbnail");
    v.addedAt = ReferenceDate::optional(o, u"addedAt");
    return v;
}

QJsonObject SavedVideo::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
    // An absent thumbnail or date is left out instead of written as null, to suit fromJson(),
    // which asks for both as optional.
    if (thumbnail)
        o.insert(QStringLiteral("thumbnail"), *thumbnail);
    if (addedAt)
        o.insert(QStringLiteral("addedAt"), ReferenceDate::secondsSince(*addedAt));
    return o;
}
