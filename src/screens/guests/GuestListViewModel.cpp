/*
 * Fetches one page of guests, sorts it and hands it to the list model, which filters it by the
 * search text without a new request. Row numbers from the view refer to the filtered rows, so
 * guestAt() looks them up there and not in the full directory. appear() and retire() bracket the
 * load tied to the view, while retry() starts one apart from it.
 */
#include "GuestListViewModel.h"

#include "AppError.h"
#include "PaginatedResponse.h"
#include "TextTrim.h"

#include <algorithm>

// The list model is built from the member because the parameter has been moved from by then. This
// needs m_siteBaseURL to stay declared before m_guests.
GuestListViewModel::GuestListViewModel(APIClient *client, QUrl siteBaseURL, QObject *parent)
    : QObject(parent), m_client(client), m_siteBaseURL(std::move(siteBaseURL)),
      m_guests(new GuestListModel(m_siteBaseURL, this))
{}

void GuestListViewModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    m_guests->setQuery(trimBlanks(text).toLower());
    Q_EMIT searchTextChanged();
    // The filter alone can switch displayState between List and Empty.
    Q_EMIT stateChanged();
}

GuestListViewModel::DisplayState GuestListViewModel::displayState() const
{
    // Loading and Failed look at the unfiltered directory, so a reload keeps showing guests
    // already there and a search without matches gives Empty.
    if (isLoading() && guests().isEmpty())
        return Loading;
    if (errorMessage() && guests().isEmpty())
        return Failed;
    if (m_guests->rows().isEmpty())
        return Empty;
    return List;
}

QString GuestListViewModel::guestLink(const Guest &guest) const
{
    return m_siteBaseURL.toString() + QStringLiteral("/guests/") + guest.slug;
}

void GuestListViewModel::appear()
{
    m_tasks.startForView(loadGuests(m_tasks.appear(m_paging.generation(Load::firstPage))));
}

void GuestListViewModel::retire()
{
    // The appearance load belongs to the view and ends with it, handing nothing on.
    m_tasks.retire(m_paging.generation(Load::firstPage));
}

void GuestListViewModel::retry()
{
    m_tasks.start(loadGuests(m_paging.start(Load::firstPage)));
}

QCoro::Task<PaginatedResponse<Guest>> GuestListViewModel::requestGuests()
{
    if (!m_client)
        throw CancelledError();
    return m_client->get<PaginatedResponse<Guest>>(
        QStringLiteral("guests.php"), {{"page", "1"}, {"limit", QString::number(kLimit)}}, false);
}

QCoro::Task<void> GuestListViewModel::loadGuests(quint64 generation)
{
    return m_paging.run(
        Load::firstPage, generation, [this] { return requestGuests(); },
        [this](PaginatedResponse<Guest> page) {
            // The directory is the first page: a site that sends more than asked shows no more.
            if (page.items.size() > kLimit)
                page.items.resize(kLimit);
            // Equal counts keep the order they came in: 5, 9, 5 becomes 9, the first 5, the second
            // 5. The cut to kLimit comes before the sort, so it drops guests by arrival and not by
            // count.
            std::stable_sort(page.items.begin(), page.items.end(),
                             [](const Guest &a, const Guest &b) { return a.episodeCount > b.episodeCount; });
            m_guests->setGuests(page.items);
        });
}

const Guest *GuestListViewModel::guestAt(int row) const
{
    // The pointer returned refers into the model's rows and is good only until they are next
    // rebuilt.
    const QList<Guest> &rows = m_guests->rows();
    return row >= 0 && row < rows.size() ? &rows.at(row) : nullptr;
}

void GuestListViewModel::selectGuest(int row)
{
    if (const Guest *guest = guestAt(row))
        Q_EMIT guestSelected(guest->slug);
}

QString GuestListViewModel::guestLinkAt(int row) const
{
    const Guest *guest = guestAt(row);
    return guest ? guestLink(*guest) : QString();
}
