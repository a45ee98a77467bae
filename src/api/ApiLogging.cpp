#include "ApiLogging.h"

// Debug lines are off unless QT_LOGGING_RULES turns them on ("velmora.api.debug=true").
Q_LOGGING_CATEGORY(lcApi, "velmora.api", QtInfoMsg)
