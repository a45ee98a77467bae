#pragma once

#include "AppError.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>
#include <optional>
#include <qcorotask.h>

// What a list filled page by page shows of its loading, and the generations that tell its loads
// apart. Every load takes a generation of its kind (the first page, or the next one); a later
// one of the same kind supersedes it, and a superseded load applies nothing, not even its flag.
class PagedListState
{
public:
    enum class Load { firstPage, nextPage };
    // Whether the next page shows a flag of its own, or the list's one flag covers every load.
    enum class Flags { perKind, shared };

    // `changed` runs whenever a notifying change lands. The state is a member of `owner`: a
    // load finds it gone when `owner` is.
    PagedListState(QObject *owner, std::function<void()> changed, Flags flags = Flags::perKind)
        : m_owner(owner), m_changed(std::move(changed)), m_flags(flags)
    {}

    bool isLoading() const { return m_isLoading; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    bool isLoading(Load load) const { return flag(load); }
    // Sets the flag of `load`'s kind, telling of it when it changes and `notify` holds.
    void setLoading(Load load, bool value, bool notify = true)
    {
        bool &loading = flag(load);
        if (loading == value)
            return;
        loading = value;
        if (notify)
            m_changed();
    }

    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    void setErrorMessage(std::optional<QString> message) { m_errorMessage = std::move(message); }

    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    bool hasMorePages() const { return m_currentPage < m_totalPages; }
    void setPages(int current, int total)
    {
        m_currentPage = current;
        m_totalPages = total;
    }
    // For a site that tells only whether more follows the page it sent.
    void setPage(int current, bool hasMore) { setPages(current, hasMore ? current + 1 : current); }
    // Back to one page of one, before the list empties: the list's end comes into view as it
    // empties and must find no next page to ask for.
    void resetPages() { setPages(1, 1); }

    // The line of generations of `load`'s kind, for the view's own load to take one from.
    quint64 &generation(Load load)
    {
        return load == Load::firstPage ? m_firstPageGeneration : m_nextPageGeneration;
    }
    // A new load of `load`'s kind, superseding the earlier ones: its generation.
    quint64 start(Load load) { return ++generation(load); }
    // Whether the load of `generation` is still the latest of its kind.
    bool isCurrent(Load load, quint64 generation) const
    {
        return generation == (load == Load::firstPage ? m_firstPageGeneration : m_nextPageGeneration);
    }
    // Supersedes every load; the next page's flag ends here, as its load never reports back.
    void supersedeAll()
    {
        start(Load::firstPage);
        start(Load::nextPage);
        setLoading(Load::nextPage, false);
    }
    // The list starts over: every load superseded and one page of one, before the list empties.
    // Returns the generation of the first-page load that follows.
    quint64 startOver()
    {
        supersedeAll();
        resetPages();
        return start(Load::firstPage);
    }

    // What a failed load leaves as the error message; nothing leaves the message as it was.
    using Describe = std::function<std::optional<QString>(std::exception_ptr)>;
    static std::optional<QString> describe(std::exception_ptr error) { return errorDescription(error); }

    // One load of `load`'s kind, the way every paged list runs it: it raises the flag of its
    // kind (a first page clears the error first), awaits `request()` and hands the reply to
    // `apply`; a failure other than a cancellation becomes the error message through
    // `describeFailure`; then the flag ends. Once `isWanted()` turns false, or the owner has
    // gone, it applies nothing more, not even its flag. `isWanted` and `apply` run only while
    // the owner lives.
    template <typename Wanted, typename Request, typename Apply>
    QCoro::Task<void> run(Load load, Wanted isWanted, Request request, Apply apply,
                          Describe describeFailure = &PagedListState::describe)
    {
        const QPointer<QObject> owner = m_owner;
        const auto superseded = [&] { return !owner || !isWanted(); };
        if (superseded())
            co_return;
        if (load == Load::firstPage)
            m_errorMessage.reset();
        setLoading(load, true, false);
        m_changed();
        try {
            auto pending = request();
            auto reply = co_await pending;
            if (superseded())
                co_return;
            apply(std::move(reply));
        } catch (const CancelledError &) {
        } catch (...) {
            if (superseded())
                co_return;
            if (auto text = describeFailure(std::current_exception()))
                m_errorMessage = std::move(text);
        }
        if (superseded())
            co_return;
        setLoading(load, false, false);
        m_changed();
    }
    // The same for the load of `generation`, wanted while it is the latest of its kind.
    template <typename Request, typename Apply>
    QCoro::Task<void> run(Load load, quint64 generation, Request request, Apply apply,
                          Describe describeFailure = &PagedListState::describe)
    {
        return run(
            load, [this, load, generation] { return isCurrent(load, generation); }, std::move(request),
            std::move(apply), std::move(describeFailure));
    }

private:
    bool ownFlag(Load load) const { return load == Load::nextPage && m_flags == Flags::perKind; }
    bool &flag(Load load) { return ownFlag(load) ? m_isLoadingMore : m_isLoading; }
    bool flag(Load load) const { return ownFlag(load) ? m_isLoadingMore : m_isLoading; }

    QObject *m_owner;
    std::function<void()> m_changed;
    Flags m_flags;
    bool m_isLoading = false;
    bool m_isLoadingMore = false;
    std::optional<QString> m_errorMessage;
    int m_currentPage = 1;
    int m_totalPages = 1;
    quint64 m_firstPageGeneration = 0;
    quint64 m_nextPageGeneration = 0;
};
