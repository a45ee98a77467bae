#pragma once

#include <QString>

// The expected identity of an update: its identifier, the team that signs it and the public
// key its signature must match.
struct UpdateIdentity
{
    QString identifier;
    QString team;
    QString publicKey;
};
