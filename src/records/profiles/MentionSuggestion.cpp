/*
 * Decodes member suggestions and the reply that lists them, and turns a single suggestion back
 * into JSON under the same keys.
 */
#include "MentionSuggestion.h"

MentionSuggestion MentionSuggestion::fromJson(const JsonObject &o)
{
    MentionSuggestion s;
    s.uid = o.required<QString>(u"uid");
    s.handle = o.required<QString>(u"handle");
    s.displayName = o.optional<QString>(u"display_name");
    s.photoUrl = o.optional<QString>(u"photo_url");
    return s;
}

QJsonObject MentionSuggestion::toJson() const
{
    QJsonObject o;
    o.insert(u"uid", uid);
    o.insert(u"handle", handle);
    // Tests presence, not content: a present but empty name is still written, as an empty string.
    if (displayName)
        o.insert(u"display_name", *displayName);
    if (photoUrl)
        o.insert(u"photo_url", *photoUrl);
    return o;
}

MentionSearchResponse MentionSearchResponse::fromJson(const JsonObject &o)
{
    return {o.required<QList<MentionSuggestion>>(u"users")};
}
