#pragma once

#include "APIClient.h"
#include "GuestListModel.h"
#include "PagedListState.h"
#include "PaginatedResponse.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

// The Guests tab: one page of up to 100 guests from "guests.php", most episodes first, filtered
// by name on the spot. A load started later supersedes the earlier ones, which apply nothing.
class GuestListViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each guest directory")
    Q_PROPERTY(GuestListModel *guests READ guestList CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY stateChanged)
public:
    enum DisplayState { Loading, Failed, Empty, List };
    Q_ENUM(DisplayState)
    static constexpr int kLimit = 100;

    GuestListViewModel(APIClient *client, QUrl siteBaseURL, QObject *parent = nullptr);

    GuestListModel *guestList() const { return m_guests; }
    // The loaded directory, sorted.
    const QList<Guest> &guests() const { return m_guests->guests(); }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    bool isLoading() const { return m_paging.isLoading(); }
    std::optional<QString> errorMessage() const { return m_paging.errorMessage(); }
    DisplayState displayState() const;

    // The site base URL, "/guests/" and the slug, joined as text.
    QString guestLink(const Guest &guest) const;

    // The view was shown: the load bound to it.
    Q_INVOKABLE void appear();
    // The view has gone: its load stops; "Retry" loads run to their end.
    void retire();
    Q_INVOKABLE void retry();

    Q_INVOKABLE void selectGuest(int row);
    Q_INVOKABLE QString guestLinkAt(int row) const;

Q_SIGNALS:
    void searchTextChanged();
    void stateChanged();
    void guestSelected(const QString &slug);

private:
    using Load = PagedListState::Load;

    QCoro::Task<PaginatedResponse<Guest>> requestGuests();
    QCoro::Task<void> loadGuests(quint64 generation);
    const Guest *guestAt(int row) const;
    QString errorMessageText() const { return m_paging.errorMessageText(); }

    QPointer<APIClient> m_client;
    QUrl m_siteBaseURL;
    GuestListModel *m_guests;
    QString m_searchText;
    // One page, read as the first of a paged list.
    PagedListState m_paging{this, [this] { Q_EMIT stateChanged(); }};
    TaskKeeper m_tasks{this};
};
