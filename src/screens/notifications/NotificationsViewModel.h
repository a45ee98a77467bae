#pragma once

#include "APIClient.h"
#include "AppNotification.h"
#include "CancelToken.h"
#include "NotificationListModel.h"
#include "PagedListState.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class Clock;
struct NotificationListResponse;

// The Notifications tab: the signed-in member's notifications page by page, the read marks and
// the way into a notification's topic. "Retry", "Load More" and "Mark all read" share one task
// slot: starting one cancels the one before, and a cancelled or superseded task applies nothing.
// The list belongs to the member it was loaded for: another member's sign-in clears it.
class NotificationsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each notification list")
    Q_PROPERTY(NotificationListModel *notifications READ notifications CONSTANT)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY stateChanged)
    Q_PROPERTY(bool allRead READ allRead NOTIFY stateChanged)
    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY stateChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
public:
    enum DisplayState { SignedOut, Loading, Failed, List, Empty };
    Q_ENUM(DisplayState)
    static constexpr int kPageSize = 30;

    NotificationsViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL, AuthStore *authStore,
                           QObject *parent = nullptr);
    ~NotificationsViewModel() override;

    NotificationListModel *notifications() const { return m_list; }
    const QList<AppNotification> &notificationList() const { return m_list->notifications(); }
    bool isSignedIn() const;
    bool isLoading() const { return m_paging.isLoading(); }
    bool isLoadingMore() const { return m_paging.isLoadingMore(); }
    bool hasMore() const { return m_paging.hasMorePages(); }
    std::optional<QString> errorMessage() const { return m_paging.errorMessage(); }
    int unreadCount() const;
    bool allRead() const { return unreadCount() == 0; }
    DisplayState displayState() const;
    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool show);

    // The topic a notification points to, if any.
    static std::optional<qint64> resolveTopicId(const AppNotification &notification);
    // An optional sign and one or more ASCII digits, nothing else, within 64 bits.
    static std::optional<qint64> parseInteger(const QString &text);

    // The view was shown: the first page when signed in, and the time lines kept current.
    Q_INVOKABLE void appear();
    // The view is gone: the slot task and the first load end; mark-read requests run on.
    void retire();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void markAllRead();
    // A click on the row at `row`, as it is drawn now.
    Q_INVOKABLE void openRow(int row);
    // Marks read the entry with the drawn notification's id (when still listed) and opens the
    // drawn notification's topic.
    void openNotification(const AppNotification &drawn, int row);

Q_SIGNALS:
    void stateChanged();
    void signedInChanged();
    void showSettingsChanged();
    void topicSelected(qint64 topicId);

private:
    using Load = PagedListState::Load;
    enum class SlotTask { none, firstPage, nextPage, markAll };
    void onUserChanged();
    void supersedeAll();
    // Cancels the slot's task and makes `kind` its task; returns the new slot generation.
    quint64 takeSlot(SlotTask kind);
    QCoro::Task<NotificationListResponse> requestPage(QueryItems query);
    static std::optional<QString> describeLoadFailure(std::exception_ptr error);
    static std::optional<QString> describeNextPageFailure(std::exception_ptr error);
    QCoro::Task<void> loadNotifications(quint64 generation);
    QCoro::Task<void> loadNextPage(quint64 slot, CancelToken token);
    QCoro::Task<void> sendMarkAll(quint64 slot, CancelToken token);
    QCoro::Task<void> keepTimesCurrent(CancelToken token);
    static QCoro::Task<void> sendMarkRead(QPointer<APIClient> client, qint64 id);
    QString errorMessageText() const { return m_paging.errorMessageText(); }

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QPointer<AuthStore> m_authStore;
    NotificationListModel *m_list;
    QString m_memberUID; // whose list this is; empty: nobody's

    // Its pages are counted; the site says only whether more follow the last.
    PagedListState m_paging{this, [this] { Q_EMIT stateChanged(); }};
    bool m_showSettings = false;

    quint64 m_slotGeneration = 0;
    SlotTask m_slotTask = SlotTask::none;
    CancelToken m_slotToken;
    CancelToken m_timesToken;
    TaskKeeper m_tasks{this};
};
