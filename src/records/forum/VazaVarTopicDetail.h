/*
 * Describes the topic page as nested records, each with its own table of JSON keys. The page
 * record derives from the topic basics and adds the body, photos, cover art, linked episode and
 * related lists. Nested records are named as members of the page's table, so their own required
 * keys apply wherever such an object is sent. One related record also converts itself into a video
 * for playback.
 */
#pragma once

#include "JsonFields.h"
#include "VazaVarTopic.h"
#include "Video.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The episode a topic page is linked to.
struct LinkedEpisode
{
    QString title;
    std::optional<QString> thumbnail;
    // Without a slug the episode still has its title; the record carries no episode id of its own.
    std::optional<QString> slug;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"title", &LinkedEpisode::title),
        JsonField::optional(u"thumbnail", &LinkedEpisode::thumbnail),
        JsonField::optional(u"slug", &LinkedEpisode::slug),
    };
};

// A cover image; the object may be left out of the page, but once sent it needs a url.
struct CoverArt
{
    QString url;
    std::optional<QString> caption;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"url", &CoverArt::url),
        JsonField::optional(u"caption", &CoverArt::caption),
    };
};

// A photo attached to a topic.
struct TopicPhoto
{
    qint64 id = 0;
    // Both names are optional, so a photo can decode with nothing but its id, and a reader must
    // check before building an image address.
    std::optional<QString> filename;
    std::optional<QString> thumbName;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &TopicPhoto::id),
        JsonField::optional(u"filename", &TopicPhoto::filename),
        JsonField::optional(u"thumb_name", &TopicPhoto::thumbName),
    };
};

// An episode the site relates to a topic; its publication time stays the site's text.
struct RelatedEpisode
{
    QString videoId;
    std::optional<QString> slug;
    // Defaulted rather than required: an episode sent without a title still decodes, while one
    // without a video_id does not.
    QString title;
    std::optional<QString> thumbnail;
    std::optional<QString> publishedAt;
    std::optional<QString> matchReason;

    // The same accessor name as Conversation::id(), here returning the video id.
    QString id() const { return videoId; }
    // The episode handed to the player: id, title and the thumbnail's media URL, nothing more.
    Video asVideo(const QUrl &siteBaseURL) const;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"video_id", &RelatedEpisode::videoId),
        JsonField::optional(u"slug", &RelatedEpisode::slug),
        JsonField::defaulted(u"title", &RelatedEpisode::title),
        JsonField::optional(u"thumbnail", &RelatedEpisode::thumbnail),
        JsonField::optional(u"published_at", &RelatedEpisode::publishedAt),
        JsonField::optional(u"match_reason", &RelatedEpisode::matchReason),
    };
};

// Another topic related to a topic; its creation time stays the site's text.
struct RelatedTopic
{
    qint64 id = 0;
    // Required here, whereas the slug of a related episode is optional.
    QString slugUrl;
    QString title;
    std::optional<QString> authorDisplayName;
    std::optional<QString> authorPhotoURL;
    qint64 voteScore = 0;
    qint64 commentCount = 0;
    // Text, unlike createdAt in VazaVarTopicBasics, which is a QDateTime; the two cannot be
    // compared without parsing this one.
    std::optional<QString> createdAt;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &RelatedTopic::id),
        JsonField::required(u"slug_url", &RelatedTopic::slugUrl),
        JsonField::required(u"title", &RelatedTopic::title),
        JsonField::optional(u"author_display_name", &RelatedTopic::authorDisplayName),
        JsonField::optional(u"author_photo_url", &RelatedTopic::authorPhotoURL),
        JsonField::defaulted(u"vote_score", &RelatedTopic::voteScore),
        JsonField::defaulted(u"comment_count", &RelatedTopic::commentCount),
        JsonField::optional(u"created_at", &RelatedTopic::createdAt),
    };
};

// The full topic page ("vazavar/topic.php", under "topic"); the update time goes through the
// date rules.
struct VazaVarTopicDetail : VazaVarTopicBasics
{
    QString body;
    // Empty means the site sent no count, which is not the same as 0 shares.
    std::optional<qint64> shareCount;
    std::optional<LinkedEpisode> episode;
    std::optional<QDateTime> updatedAt;
    // The three lists are defaulted, so a page that omits them reads like a page with empty ones,
    // and callers can loop without a presence check.
    QList<TopicPhoto> photos;
    std::optional<CoverArt> coverArt;
    QList<RelatedEpisode> relatedEpisodes;
    QList<RelatedTopic> relatedTopics;

    // The shared keys come first and the page's own follow; the body is the one required key this
    // table adds.
    static constexpr JsonFields jsonFields{
        sharedFields,
        JsonField::required(u"body", &VazaVarTopicDetail::body),
        JsonField::optional(u"share_count", &VazaVarTopicDetail::shareCount),
        JsonField::optional(u"episode", &VazaVarTopicDetail::episode),
        JsonField::optional(u"updated_at", &VazaVarTopicDetail::updatedAt),
        JsonField::defaulted(u"photos", &VazaVarTopicDetail::photos),
        JsonField::optional(u"cover_art", &VazaVarTopicDetail::coverArt),
        JsonField::defaulted(u"related_episodes", &VazaVarTopicDetail::relatedEpisodes),
        JsonField::defaulted(u"related_topics", &VazaVarTopicDetail::relatedTopics),
    };
};
