#include "SampleSite.h"

#include "FakeSite.h"

namespace SampleSite {

void install(FakeSite &site, const QString &dataDir)
{
    site.loadDirectory(dataDir);
}

} // namespace SampleSite
