#pragma once

#include "JsonReader.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The episode a topic page is linked to.
struct LinkedEpisode
{
    QString title;
    std::optional<QString> thumbnail;
    std::optional<QString> slug;

    static LinkedEpisode fromJson(const JsonObject &o);
};

struct CoverArt
{
    QString url;
    std::optional<QString> caption;

    static CoverArt fromJson(const JsonObject &o);
};

// A photo attached to a topic.
struct TopicPhoto
{
    qint64 id = 0;
    std::optional<QString> filename;
    std::optional<QString> thumbName;

    static TopicPhoto fromJson(const JsonObject &o);
};

// An episode the site relates to a topic; its publication time stays the site's text.
struct RelatedEpisode
{
    QString videoId;
    std::optional<QString> slug;
    QString title;
    std::optional<QString> thumbnail;
    std::optional<QString> publishedAt;
    std::optional<QString> matchReason;

    QString id() const { return videoId; }

    static RelatedEpisode fromJson(const JsonObject &o);
};

// Another topic related to a topic; its creation time stays the site's text.
struct RelatedTopic
{
    qint64 id = 0;
    QString slugUrl;
    QString title;
    std::optional<QString> authorDisplayName;
    std::optional<QString> authorPhotoURL;
    qint64 voteScore = 0;
    qint64 commentCount = 0;
    std::optional<QString> createdAt;

    static RelatedTopic fromJson(const JsonObject &o);
};

// The full topic page ("vazavar/topic.php", under "topic").
struct VazaVarTopicDetail
{
    qint64 id = 0;
    QString uid;
    std::optional<QString> handle;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    QString title;
    QString body;
    qint64 voteScore = 0;
    qint64 commentCount = 0;
    qint64 viewCount = 0;
    std::optional<qint64> shareCount;
    std::optional<QString> videoId;
    std::optional<QString> category;
    std::optional<LinkedEpisode> episode;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    bool isPinned = false;
    bool isLocked = false;
    std::optional<bool> isTopContributor;
    QList<TopicPhoto> photos;
    std::optional<CoverArt> coverArt;
    QList<RelatedEpisode> relatedEpisodes;
    QList<RelatedTopic> relatedTopics;

    static VazaVarTopicDetail fromJson(const JsonObject &o);
};
