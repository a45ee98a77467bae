#pragma once

#include <QString>

class FakeSite;

// The sample site: every endpoint the app uses, with sample data, for running the app
// locally and for screen tests.
namespace SampleSite {
void install(FakeSite &site, const QString &dataDir);

// The sample member, Mara Stone: what the site holds of the member and what the member posts
// carries this uid, the one the app gives the identity providers' sample member signed in with
// Google, so a local run shows the member's own comments, messages and topics as theirs.
inline QString memberUid()
{
    return QStringLiteral("96bcb5eb7a232fd4e6f98277c0c8");
}
} // namespace SampleSite
