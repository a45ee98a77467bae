#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// What the conversation rows, the thread's header and bubbles and the member search draw the
// same way.

// The symbol of an own message's delivery status: "read" and "delivered" have their own,
// anything else (or none) the plain check.
QString deliveryMarkSymbol(const std::optional<QString> &status);
// The emoji of a reaction key; a key outside the vocabulary is shown as it is.
QString reactionEmoji(const QString &key);
// An avatar's picture address: a member's picture loads only over http or https; empty when
// there is none to load.
QUrl avatarURL(const std::optional<QString> &path, const QUrl &siteBaseURL);
