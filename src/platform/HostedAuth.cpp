/*
 * Holds the one shared auth instance, built on first use unless one was set before.
 */
#include "HostedAuth.h"

#include "EmbeddedHostedAuth.h"
#include "KeychainSecretStore.h"

#include <QCoreApplication>

namespace {
HostedAuth *g_shared = nullptr;
}

HostedAuth *HostedAuth::shared()
{
    if (!g_shared) {
        auto *keychain = new KeychainSecretStore(QStringLiteral("Velmora"), {}, qApp);
        g_shared = new EmbeddedHostedAuth(keychain, SecureRandom::system(), SystemClock::instance(), qApp);
    }
    return g_shared;
}

void HostedAuth::setShared(HostedAuth *auth)
{
    // Null makes the next shared() build a new one; the old instance is not deleted here.
    g_shared = auth;
}
