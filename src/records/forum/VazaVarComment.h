/*
 * Carries one forum comment as a value that can be decoded and compared as a whole. The field
 * table follows the member types: plain members are required keys, and std::optional ones may be
 * missing, so code that uses those has to check them first.
 */
#pragma once

#include "JsonFields.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One comment of a topic's thread. Unlike the topic records nothing defaults here.
struct VazaVarComment
{
    // The 0 only gives a fresh object a defined value; it is no fallback, as the key is required.
    qint64 id = 0;
    std::optional<qint64> parentId;
    qint64 depth = 0;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    QString uid;
    std::optional<QString> handle;
    QString body;
    qint64 voteScore = 0;
    std::optional<bool> wasEdited;
    // A default QDateTime is invalid, so this holds no usable time until it is set.
    QDateTime createdAt;
    std::optional<qint64> replyCount;
    std::optional<qint64> shareCount;
    std::optional<bool> topContributor;

    // Compares every member, so a new score or reply count makes two copies of one comment differ;
    // compare id to match the same comment.
    bool operator==(const VazaVarComment &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &VazaVarComment::id),
        JsonField::optional(u"parent_id", &VazaVarComment::parentId),
        JsonField::required(u"depth", &VazaVarComment::depth),
        JsonField::optional(u"display_name", &VazaVarComment::displayName),
        JsonField::optional(u"photo_url", &VazaVarComment::photoURL),
        JsonField::required(u"uid", &VazaVarComment::uid),
        JsonField::optional(u"handle", &VazaVarComment::handle),
        JsonField::required(u"body", &VazaVarComment::body),
        JsonField::required(u"vote_score", &VazaVarComment::voteScore),
        JsonField::optional(u"was_edited", &VazaVarComment::wasEdited),
        JsonField::required(u"created_at", &VazaVarComment::createdAt),
        JsonField::optional(u"reply_count", &VazaVarComment::replyCount),
        JsonField::optional(u"share_count", &VazaVarComment::shareCount),
        JsonField::optional(u"top_contributor", &VazaVarComment::topContributor),
    };
};
