/*
 * Lets a test decide whether the browser session starts and when it completes, with a callback URL
 * or an error.
 */
#pragma once

#include "WebAuthSession.h"

// A browser session the test ends by hand.
class ScriptedWebAuthSession : public WebAuthSession
{
    Q_OBJECT
public:
    ScriptedWebAuthSession(QUrl url, QString callbackScheme, Completion completion, bool canStart)
        : WebAuthSession(std::move(url), std::move(callbackScheme), std::move(completion)),
          m_canStart(canStart)
    {}

    bool start() override { return m_canStart; }
    void callBack(const QUrl &callback) { finish(callback, {}); }
    // The exception keeps its concrete type, so a handler can still catch it as E.
    template <typename E> void fail(E error) { finish({}, std::make_exception_ptr(std::move(error))); }

private:
    bool m_canStart;
};
