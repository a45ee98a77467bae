/*
 * Keeps the flag and callbacks in one state shared by every copy of a token, so cancelling through
 * one copy shows in all; a token without that state ignores these calls.
 */
#include "CancelToken.h"

#include <algorithm>

CancelToken CancelToken::create()
{
    CancelToken t;
    t.m_state = std::make_shared<State>();
    return t;
}

void CancelToken::cancel() const
{
    if (!m_state || m_state->cancelled)
        return;
    m_state->cancelled = true;
    auto state = m_state; // callbacks may drop the last other reference
    // Moved out first, so a callback that registers or removes others cannot disturb the loop.
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    for (auto &[id, f] : callbacks)
        f();
}

int CancelToken::onCancel(std::function<void()> f) const
{
    if (!m_state)
        return 0;
    const int id = m_state->nextId++;
    m_state->callbacks.emplace_back(id, std::move(f));
    return id;
}

void CancelToken::removeCallback(int id) const
{
    if (!m_state || id == 0)
        return;
    auto &cbs = m_state->callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [id](const auto &p) { return p.first == id; }),
              cbs.end());
}
