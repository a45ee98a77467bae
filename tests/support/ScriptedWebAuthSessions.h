#pragma once

#include "ScriptedWebAuthSession.h"

#include <QList>
#include <QPointer>
#include <functional>

// Makes scripted browser sessions and keeps every one it made, newest last.
class ScriptedWebAuthSessions
{
public:
    WebAuthSessionFactory factory()
    {
        return [this](const QUrl &url, const QString &scheme, WebAuthSession::Completion completion) {
            auto *session = new ScriptedWebAuthSession(url, scheme, std::move(completion), canStart);
            sessions.append(session);
            if (onStart)
                onStart(session);
            return session;
        };
    }

    ScriptedWebAuthSession *last() const { return sessions.isEmpty() ? nullptr : sessions.last().data(); }

    bool canStart = true;
    // Runs for each new session (e.g. to answer it right away).
    std::function<void(ScriptedWebAuthSession *)> onStart;
    QList<QPointer<ScriptedWebAuthSession>> sessions;
};
