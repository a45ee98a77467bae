/*
 * Reads one forum comment key by key. The id, depth, uid, body, score and creation time are
 * required, and the rest may be missing.
 */
#include "VazaVarComment.h"

VazaVarComment VazaVarComment::fromJson(const JsonObject &o)
{
    VazaVarComment c;
    c.id = o.required<qint64>(u"id");
    // Stays absent when no parent is sent, which is not the same as a parent id of 0.
    c.parentId = o.optional<qint64>(u"parent_id");
    c.depth = o.required<qint64>(u"depth");
    c.displayName = o.optional<QString>(u"display_name");
    c.photoURL = o.optional<QString>(u"photo_url");
    c.uid = o.required<QString>(u"uid");
    c.handle = o.optional<QString>(u"handle");
    c.body = o.required<QString>(u"body");
    c.voteScore = o.required<qint64>(u"vote_score");
    // Absent is kept apart from false, so the reader of the field decides what a missing flag
    // means.
    c.wasEdited = o.optional<bool>(u"was_edited");
    c.createdAt = o.required<QDateTime>(u"created_at");
    c.replyCount = o.optional<qint64>(u"reply_count");
    c.shareCount = o.optional<qint64>(u"share_count");
    c.topContributor = o.optional<bool>(u"top_contributor");
    return c;
}
