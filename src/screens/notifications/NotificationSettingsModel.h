#pragma once

#include "APIClient.h"
#include "NotificationSettings.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcorotask.h>

// The member's five notification switches as one sheet edits them: loaded once per opening,
// each change saved whole. Saves go out one at a time in the order made; while one is on its
// way only the newest choice waits, so the site ends with the member's last choice. After a
// failed load the switches show on but cannot change: nothing is sent that the member did not
// see loaded. One instance per sheet; saves started outlive it.
class NotificationSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each settings sheet")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY stateChanged)
    Q_PROPERTY(bool isEditable READ isEditable NOTIFY stateChanged)
    Q_PROPERTY(bool notifyReplies READ notifyReplies WRITE setNotifyReplies NOTIFY stateChanged)
    Q_PROPERTY(bool notifyLikes READ notifyLikes WRITE setNotifyLikes NOTIFY stateChanged)
    Q_PROPERTY(bool notifyMentions READ notifyMentions WRITE setNotifyMentions NOTIFY stateChanged)
    Q_PROPERTY(bool notifyFollows READ notifyFollows WRITE setNotifyFollows NOTIFY stateChanged)
    Q_PROPERTY(bool notifyAdmin READ notifyAdmin WRITE setNotifyAdmin NOTIFY stateChanged)
public:
    // `loadsAtOnce`: shown loading from the start, for a view that loads as it opens; otherwise
    // idle and empty until appear().
    explicit NotificationSettingsModel(APIClient *client, QObject *parent = nullptr, bool loadsAtOnce = true);
    ~NotificationSettingsModel() override;

    bool isLoading() const { return m_isLoading; }
    // False after a JSON null reply: nothing to show.
    bool hasSettings() const { return m_settings.has_value(); }
    bool isEditable() const { return m_settings && !m_loadFailed && !m_isLoading; }
    const std::optional<NotificationSettings> &settings() const { return m_settings; }

    bool notifyReplies() const { return m_settings && m_settings->notifyReplies; }
    bool notifyLikes() const { return m_settings && m_settings->notifyLikes; }
    bool notifyMentions() const { return m_settings && m_settings->notifyMentions; }
    bool notifyFollows() const { return m_settings && m_settings->notifyFollows; }
    bool notifyAdmin() const { return m_settings && m_settings->notifyAdmin; }
    void setNotifyReplies(bool on) { change(&NotificationSettings::notifyReplies, on); }
    void setNotifyLikes(bool on) { change(&NotificationSettings::notifyLikes, on); }
    void setNotifyMentions(bool on) { change(&NotificationSettings::notifyMentions, on); }
    void setNotifyFollows(bool on) { change(&NotificationSettings::notifyFollows, on); }
    void setNotifyAdmin(bool on) { change(&NotificationSettings::notifyAdmin, on); }

    // The sheet opened: GET "notifications/settings.php".
    Q_INVOKABLE void appear();

Q_SIGNALS:
    void stateChanged();

private:
    struct SaveQueue
    {
        bool sending = false;
        std::optional<NotificationSettings> waiting;
    };
    void change(bool NotificationSettings::*field, bool on);
    QCoro::Task<void> loadSettings(quint64 generation);
    static QCoro::Task<void> sendSaves(QPointer<APIClient> client, std::shared_ptr<SaveQueue> queue);

    QPointer<APIClient> m_client;
    std::optional<NotificationSettings> m_settings;
    bool m_isLoading = true;
    bool m_loadFailed = false;
    quint64 m_loadGeneration = 0;
    std::shared_ptr<SaveQueue> m_saves = std::make_shared<SaveQueue>();
    TaskKeeper m_tasks{this};
};
