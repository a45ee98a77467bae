/*
 * Builds one list topic from a JSON object, key by key. The id, uid, title and creation time must
 * be present; the counters and the pinned and locked flags fall back to 0 or false.
 */
#include "VazaVarTopic.h"

VazaVarTopic VazaVarTopic::fromJson(const JsonObject &o)
{
    VazaVarTopic t;
    t.id = o.required<qint64>(u"id");
    t.uid = o.required<QString>(u"uid");
    t.category = o.optional<QString>(u"category");
    t.handle = o.optional<QString>(u"handle");
    t.displayName = o.optional<QString>(u"display_name");
    t.photoURL = o.optional<QString>(u"photo_url");
    t.title = o.required<QString>(u"title");
    t.bodyPreview = o.optional<QString>(u"body_preview");
    t.bodyTruncated = o.optional<bool>(u"body_truncated");
    // The fallbacks repeat the member initializers, so a topic sent without counters equals a
    // fresh record: 0 votes, 0 comments, 0 views.
    t.voteScore = o.orDefault<qint64>(u"vote_score", 0);
    t.commentCount = o.orDefault<qint64>(u"comment_count", 0);
    t.viewCount = o.orDefault<qint64>(u"view_count", 0);
    t.videoId = o.optional<QString>(u"video_id");
    t.photoCount = o.optional<qint64>(u"photo_count");
    t.firstThumbURL = o.optional<QString>(u"first_thumb_url");
    t.createdAt = o.required<QDateTime>(u"created_at");
    t.lastActivityAt = o.optional<QDateTime>(u"last_activity_at");
    t.wasEdited = o.optional<bool>(u"was_edited");
    t.isPinned = o.orDefault<bool>(u"is_pinned", false);
    t.isLocked = o.orDefault<bool>(u"is_locked", false);
    // Kept optional, unlike the two flags above, so an unsent value differs from a sent false.
    t.isTopContributor = o.optional<bool>(u"is_top_contributor");
    t.isBot = o.optional<bool>(u"is_bot");
    return t;
}
