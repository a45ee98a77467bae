#pragma once

class FakeSite;
class QString;

// The sample site: every endpoint the app uses, with sample data, for running the app
// locally and for screen tests.
namespace SampleSite {
void install(FakeSite &site, const QString &dataDir);
}
