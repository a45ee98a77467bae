#pragma once

#include <QList>
#include <QString>

// One reaction of the shared vocabulary (episode comments, forum topics and comments, direct
// messages): its wire key, its emoji and its menu label.
struct ReactionKind
{
    QString key;
    QString emoji;
    QString menuLabel;

    // The four reactions in the order the screens show them.
    static const QList<ReactionKind> &all();
    // The emoji of a key; empty for a key outside the vocabulary.
    static QString emojiFor(const QString &key);
};
