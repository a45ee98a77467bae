/*
 * Builds the members in declaration order, so the site starts before its address is read.
 */
#include "SessionFixture.h"

SessionFixture::SessionFixture(const QDateTime &now)
    : started(site.start()), clock(now), session(site, network, clock), store(session.makeStore()),
      client(std::make_unique<APIClient>(site.apiBaseUrl(), "key", &network, store->tokenProvider(), &clock))
{}
