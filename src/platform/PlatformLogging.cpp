#include "PlatformLogging.h"

// Debug lines are off unless QT_LOGGING_RULES turns them on ("velmora.platform.debug=true").
Q_LOGGING_CATEGORY(lcPlatform, "velmora.platform", QtInfoMsg)
