#include "SampleSite.h"

#include "FakeIdentityProviders.h"
#include "FakeSite.h"

namespace SampleSite {

void install(FakeSite &site, const QString &dataDir)
{
    site.loadDirectory(dataDir);
    new FakeIdentityProviders(site);
}

} // namespace SampleSite
