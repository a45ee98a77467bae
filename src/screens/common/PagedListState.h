#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// What a list filled page by page shows of its loading, and the generations that tell its loads
// apart. Every load takes a generation of its kind (the first page, or the next one); a later
// one of the same kind supersedes it, and a superseded load applies nothing, not even its flag.
class PagedListState
{
public:
    enum class Load { firstPage, nextPage };

    // `changed` runs whenever a notifying change lands.
    explicit PagedListState(std::function<void()> changed) : m_changed(std::move(changed)) {}

    bool isLoading() const { return m_isLoading; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    bool isLoading(Load load) const { return load == Load::firstPage ? m_isLoading : m_isLoadingMore; }
    // Sets the flag of `load`'s kind, telling of it when it changes and `notify` holds.
    void setLoading(Load load, bool value, bool notify = true)
    {
        bool &flag = load == Load::firstPage ? m_isLoading : m_isLoadingMore;
        if (flag == value)
            return;
        flag = value;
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

private:
    std::function<void()> m_changed;
    bool m_isLoading = false;
    bool m_isLoadingMore = false;
    std::optional<QString> m_errorMessage;
    int m_currentPage = 1;
    int m_totalPages = 1;
    quint64 m_firstPageGeneration = 0;
    quint64 m_nextPageGeneration = 0;
};
