/*
 * Plays the sign-in service from plain public state: a test sets the failure fields before a call
 * and reads the request lists after it. Calls that can fail record themselves first and throw
 * second, so failed attempts show up too. Sign-in and sign-out publish their result through the
 * same reporting method a test can call directly.
 */
#pragma once

#include "HostedAuth.h"
#include "HostedAuthError.h"

#include <QList>
#include <map>

// A hosted authentication service the test drives: it reports what it is told, records every
// credential and fails where the test says so.
class ScriptedHostedAuth : public HostedAuth
{
public:
    void useUserAccessGroup(const std::optional<QString> &group) override
    {
        accessGroupRequests.append(group);
        if (failAccessGroup)
            throw HostedAuthError(QStringLiteral("No keychain"));
    }
    ListenerHandle addStateDidChangeListener(StateListener listener) override
    {
        // Handles count up from 1 and are not reused, so an old handle cannot remove a newer
        // listener.
        listeners.emplace(nextHandle, std::move(listener));
        return nextHandle++;
    }
    void removeStateDidChangeListener(ListenerHandle handle) override { listeners.erase(handle); }
    std::optional<HostedAuthUser> currentUser() const override { return user; }

    QCoro::Task<HostedAuthUser> signIn(AuthCredential credential) override
    {
        credentials.append(credential);
        if (signInError)
            throw HostedAuthError(*signInError);
        // The uid shows which provider was used: a providerID of "google.com" gives
        // "uid-google.com".
        HostedAuthUser member{QStringLiteral("uid-") + credential.providerID,
                              QStringLiteral("Rock Fan"),
                              QStringLiteral("fan@example.com"),
                              {}};
        // Listeners hear of the member before the caller's co_await yields it.
        report(member);
        co_return member;
    }
    void signOut() override
    {
        ++signOutCalls;
        if (failSignOut)
            throw HostedAuthError(QStringLiteral("Sign-out failed"));
        report(std::nullopt);
    }
    QCoro::Task<QString> idToken(HostedAuthUser member, bool forceRefresh) override
    {
        idTokenRequests.append({member.uid, forceRefresh});
        if (idTokenError)
            throw HostedAuthError(*idTokenError);
        co_return QStringLiteral("id-token-of-") + member.uid;
    }

    // Calls every listener now, as the service does on a change.
    void report(const std::optional<HostedAuthUser> &member)
    {
        // Set before the listeners run, so one that asks for the current user sees the new one.
        user = member;
        // A listener may add or remove listeners while it runs, which could invalidate an iterator
        // into the live map.
        const auto copy = listeners;
        for (const auto &[handle, listener] : copy)
            listener(member);
    }

    std::optional<HostedAuthUser> user;
    std::map<ListenerHandle, StateListener> listeners;
    ListenerHandle nextHandle = 1;
    bool failAccessGroup = false;
    bool failSignOut = false;
    std::optional<QString> signInError;
    std::optional<QString> idTokenError;
    QList<std::optional<QString>> accessGroupRequests;
    QList<AuthCredential> credentials;
    QList<std::pair<QString, bool>> idTokenRequests;
    int signOutCalls = 0;
};
