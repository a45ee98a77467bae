/*
 * Ties each member of a forum topic to its JSON key through constexpr field tables. The basics
 * hold what several topic records have in common, and the list topic derives from them, placing
 * the shared table ahead of its own entries. The kind of entry has to agree with the member:
 * optional entries point at std::optional members, required and defaulted ones at plain members.
 */
#pragma once

#include "JsonFields.h"

#include <QDateTime>
#include <QString>
#include <optional>

// What a topic in lists and the topic page share, read the same way. Counters and the pinned
// and locked flags default when missing or null; the creation time goes through the date rules.
struct VazaVarTopicBasics
{
    qint64 id = 0;
    QString uid;
    std::optional<QString> category;
    // Handle, display name and photo can each be missing on their own, so code that shows the
    // author needs a fallback down to the uid, which is required.
    std::optional<QString> handle;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    QString title;
    qint64 voteScore = 0;
    qint64 commentCount = 0;
    qint64 viewCount = 0;
    std::optional<QString> videoId;
    // A default QDateTime is invalid, so this holds no usable time until the record has been read.
    QDateTime createdAt;
    bool isPinned = false;
    bool isLocked = false;
    std::optional<bool> isTopContributor;

    // A key added here reaches every record that lists sharedFields in its own table. A member
    // added above without an entry keeps its initializer when read through the table.
    static constexpr JsonFields sharedFields{
        JsonField::required(u"id", &VazaVarTopicBasics::id),
        JsonField::required(u"uid", &VazaVarTopicBasics::uid),
        JsonField::optional(u"category", &VazaVarTopicBasics::category),
        JsonField::optional(u"handle", &VazaVarTopicBasics::handle),
        JsonField::optional(u"display_name", &VazaVarTopicBasics::displayName),
        JsonField::optional(u"photo_url", &VazaVarTopicBasics::photoURL),
        JsonField::required(u"title", &VazaVarTopicBasics::title),
        JsonField::defaulted(u"vote_score", &VazaVarTopicBasics::voteScore),
        JsonField::defaulted(u"comment_count", &VazaVarTopicBasics::commentCount),
        JsonField::defaulted(u"view_count", &VazaVarTopicBasics::viewCount),
        JsonField::optional(u"video_id", &VazaVarTopicBasics::videoId),
        JsonField::required(u"created_at", &VazaVarTopicBasics::createdAt),
        JsonField::defaulted(u"is_pinned", &VazaVarTopicBasics::isPinned),
        JsonField::defaulted(u"is_locked", &VazaVarTopicBasics::isLocked),
        JsonField::optional(u"is_top_contributor", &VazaVarTopicBasics::isTopContributor),
    };
};

// A forum topic in lists; the last-activity time goes through the date rules.
struct VazaVarTopic : VazaVarTopicBasics
{
    std::optional<QString> bodyPreview;
    std::optional<bool> bodyTruncated;
    // Optional, unlike commentCount: an unsent photo count stays distinct from 0.
    std::optional<qint64> photoCount;
    std::optional<QString> firstThumbURL;
    std::optional<QDateTime> lastActivityAt;
    std::optional<bool> wasEdited;
    std::optional<bool> isBot;

    // The member pointers in sharedFields belong to the base struct, which is why this record must
    // derive from it to reuse them.
    static constexpr JsonFields jsonFields{
        sharedFields,
        JsonField::optional(u"body_preview", &VazaVarTopic::bodyPreview),
        JsonField::optional(u"body_truncated", &VazaVarTopic::bodyTruncated),
        JsonField::optional(u"photo_count", &VazaVarTopic::photoCount),
        JsonField::optional(u"first_thumb_url", &VazaVarTopic::firstThumbURL),
        JsonField::optional(u"last_activity_at", &VazaVarTopic::lastActivityAt),
        JsonField::optional(u"was_edited", &VazaVarTopic::wasEdited),
        JsonField::optional(u"is_bot", &VazaVarTopic::isBot),
    };
};
