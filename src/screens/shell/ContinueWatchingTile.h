#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The footer's tile for the episode watched last.
struct ContinueWatchingTile
{
    Q_GADGET
    QML_VALUE_TYPE(continueWatchingTile)
    QML_UNCREATABLE("Made by the sidebar model")
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QUrl thumbnail MEMBER thumbnail CONSTANT)
    Q_PROPERTY(double progress MEMBER progress CONSTANT)
public:
    QString title;
    QUrl thumbnail;      // empty: none
    double progress = 0; // 0…1

    bool operator==(const ContinueWatchingTile &) const = default;
};
