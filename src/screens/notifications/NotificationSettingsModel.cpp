/*
 * Loads the notification switches and saves each change as it is made. Every opening starts a load
 * with a new generation number, and only the newest load may write its result. A change shows at
 * once, then goes into a queue shared with a single running sender, which posts the latest full
 * settings until nothing waits.
 */
#include "NotificationSettingsModel.h"

#include "AppError.h"
#include "GenericOKResponse.h"
#include "ScreensLogging.h"

namespace {
const QString kSettingsPath = QStringLiteral("notifications/settings.php");
}

NotificationSettingsModel::NotificationSettingsModel(APIClient *client, QObject *parent, bool loadsAtOnce)
    : QObject(parent), m_client(client), m_isLoading(loadsAtOnce)
{}

NotificationSettingsModel::~NotificationSettingsModel()
{
    // Outdates a load still in flight: its QPointer is cleared only later, in the QObject
    // destructor.
    ++m_loadGeneration;
}

void NotificationSettingsModel::appear()
{
    m_tasks.start(loadSettings(++m_loadGeneration));
}

QCoro::Task<void> NotificationSettingsModel::loadSettings(quint64 generation)
{
    const QPointer<NotificationSettingsModel> self(this);
    m_isLoading = true;
    Q_EMIT stateChanged();
    std::optional<NotificationSettings> loaded;
    bool failed = false;
    try {
        // A missing client is thrown so that it takes the same path as a failed request.
        if (!m_client)
            throw CancelledError();
        loaded = co_await m_client->get<std::optional<NotificationSettings>>(kSettingsPath, {}, true);
    } catch (...) {
        failed = true;
        if (self)
            qCDebug(lcScreens).noquote()
                << "Notification settings load failed:" << errorDescription(std::current_exception());
    }
    // The self test must come first, as the generation is read through this object. If a second
    // opening raised it from 1 to 2, the reply to load 1 is dropped and load 2 ends the loading
    // state.
    if (!self || generation != m_loadGeneration)
        co_return;
    // After a failure the switches read on, as the site's defaults, but stay locked.
    m_settings = failed ? std::optional(NotificationSettings{}) : loaded;
    m_loadFailed = failed;
    m_isLoading = false;
    Q_EMIT stateChanged();
}

void NotificationSettingsModel::change(bool NotificationSettings::*field, bool on)
{
    // The editable test comes before the optional settings are dereferenced.
    if (!isEditable() || (*m_settings).*field == on)
        return;
    (*m_settings).*field = on;
    Q_EMIT stateChanged();
    // Overwrites whatever was waiting: three changes during one post lead to one more post,
    // carrying the last state.
    m_saves->waiting = *m_settings;
    if (!m_saves->sending)
        m_tasks.start(sendSaves(m_client, m_saves));
}

QCoro::Task<void> NotificationSettingsModel::sendSaves(QPointer<APIClient> client,
                                                       std::shared_ptr<SaveQueue> queue)
{
    queue->sending = true;
    while (queue->waiting && client) {
        const NotificationSettings settings = *queue->waiting;
        // Emptied before the wait, so a value found afterwards is a newer change.
        queue->waiting.reset();
        try {
            const auto reply =
                co_await client->post<std::optional<GenericOKResponse>>(kSettingsPath, settings, true);
            if (reply && reply->failed())
                qCDebug(lcScreens) << "Notification settings save refused:"
                                   << reply->error.value_or(QString());
        } catch (...) {
            // The switch stays where the member put it; the next opening shows what the site holds.
            qCDebug(lcScreens).noquote()
                << "Notification settings save failed:" << errorDescription(std::current_exception());
        }
    }
    queue->sending = false;
}
