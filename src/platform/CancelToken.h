#pragma once

#include <functional>
#include <memory>
#include <vector>

// Cooperative cancellation shared by a task and whoever may cancel it.
// A default-constructed token can never be cancelled.
class CancelToken
{
public:
    static CancelToken create();

    bool isCancelled() const { return m_state && m_state->cancelled; }
    bool canBeCancelled() const { return bool(m_state); }
    void cancel() const;

    // Calls `f` once when the token is cancelled; returns an id for removeCallback.
    int onCancel(std::function<void()> f) const;
    void removeCallback(int id) const;

private:
    struct State
    {
        bool cancelled = false;
        int nextId = 1;
        std::vector<std::pair<int, std::function<void()>>> callbacks;
    };
    std::shared_ptr<State> m_state;
};
