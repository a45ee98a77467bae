#include "VazaVarTopicDetail.h"

LinkedEpisode LinkedEpisode::fromJson(const JsonObject &o)
{
    LinkedEpisode e;
    e.title = o.required<QString>(u"title");
    e.thumbnail = o.optional<QString>(u"thumbnail");
    e.slug = o.optional<QString>(u"slug");
    return e;
}

CoverArt CoverArt::fromJson(const JsonObject &o)
{
    CoverArt c;
    c.url = o.required<QString>(u"url");
    c.caption = o.optional<QString>(u"caption");
    return c;
}

TopicPhoto TopicPhoto::fromJson(const JsonObject &o)
{
    TopicPhoto p;
    p.id = o.required<qint64>(u"id");
    p.filename = o.optional<QString>(u"filename");
    p.thumbName = o.optional<QString>(u"thumb_name");
    return p;
}

RelatedEpisode RelatedEpisode::fromJson(const JsonObject &o)
{
    RelatedEpisode e;
    e.videoId = o.required<QString>(u"video_id");
    e.slug = o.optional<QString>(u"slug");
    e.title = o.orDefault<QString>(u"title", {});
    e.thumbnail = o.optional<QString>(u"thumbnail");
    e.publishedAt = o.optional<QString>(u"published_at");
    e.matchReason = o.optional<QString>(u"match_reason");
    return e;
}

RelatedTopic RelatedTopic::fromJson(const JsonObject &o)
{
    RelatedTopic t;
    t.id = o.required<qint64>(u"id");
    t.slugUrl = o.required<QString>(u"slug_url");
    t.title = o.required<QString>(u"title");
    t.authorDisplayName = o.optional<QString>(u"author_display_name");
    t.authorPhotoURL = o.optional<QString>(u"author_photo_url");
    t.voteScore = o.orDefault<qint64>(u"vote_score", 0);
    t.commentCount = o.orDefault<qint64>(u"comment_count", 0);
    t.createdAt = o.optional<QString>(u"created_at");
    return t;
}

VazaVarTopicDetail VazaVarTopicDetail::fromJson(const JsonObject &o)
{
    VazaVarTopicDetail t;
    t.id = o.required<qint64>(u"id");
    t.uid = o.required<QString>(u"uid");
    t.handle = o.optional<QString>(u"handle");
    t.displayName = o.optional<QString>(u"display_name");
    t.photoURL = o.optional<QString>(u"photo_url");
    t.title = o.required<QString>(u"title");
    t.body = o.required<QString>(u"body");
    t.voteScore = o.orDefault<qint64>(u"vote_score", 0);
    t.commentCount = o.orDefault<qint64>(u"comment_count", 0);
    t.viewCount = o.orDefault<qint64>(u"view_count", 0);
    t.shareCount = o.optional<qint64>(u"share_count");
    t.videoId = o.optional<QString>(u"video_id");
    t.category = o.optional<QString>(u"category");
    t.episode = o.optional<LinkedEpisode>(u"episode");
    t.createdAt = o.required<QDateTime>(u"created_at");
    t.updatedAt = o.optional<QDateTime>(u"updated_at");
    t.isPinned = o.orDefault<bool>(u"is_pinned", false);
    t.isLocked = o.orDefault<bool>(u"is_locked", false);
    t.isTopContributor = o.optional<bool>(u"is_top_contributor");
    t.photos = o.orDefault<QList<TopicPhoto>>(u"photos", {});
    t.coverArt = o.optional<CoverArt>(u"cover_art");
    t.relatedEpisodes = o.orDefault<QList<RelatedEpisode>>(u"related_episodes", {});
    t.relatedTopics = o.orDefault<QList<RelatedTopic>>(u"related_topics", {});
    return t;
}
