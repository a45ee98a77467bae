#pragma once

#include "AuthCredential.h"
#include "HostedAuthUser.h"

#include <functional>
#include <optional>
#include <qcorotask.h>

// The hosted authentication service as the session store uses it. Listeners are called on
// the main thread with the current member or none: soon after registration (never inside
// it) and on every change.
class HostedAuth
{
public:
    using StateListener = std::function<void(const std::optional<HostedAuthUser> &)>;
    using ListenerHandle = quint64;

    virtual ~HostedAuth() = default;

    // The app's one instance (the embedded service unless the app object installs another).
    static HostedAuth *shared();
    static void setShared(HostedAuth *auth);

    // Selects the keychain access group of the stored session (none: the app's own). Throws.
    virtual void useUserAccessGroup(const std::optional<QString> &group) = 0;

    virtual ListenerHandle addStateDidChangeListener(StateListener listener) = 0;
    virtual void removeStateDidChangeListener(ListenerHandle handle) = 0;

    virtual std::optional<HostedAuthUser> currentUser() const = 0;

    // Turns a provider credential into a signed-in member; throws when it is rejected.
    virtual QCoro::Task<HostedAuthUser> signIn(AuthCredential credential) = 0;
    // Throws when the session cannot be ended.
    virtual void signOut() = 0;
    // The member's ID token for the site; throws when none can be produced.
    virtual QCoro::Task<QString> idToken(HostedAuthUser user, bool forceRefresh) = 0;
};
