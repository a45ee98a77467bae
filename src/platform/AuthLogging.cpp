#include "AuthLogging.h"

// Debug lines are off unless QT_LOGGING_RULES turns them on ("velmora.auth.debug=true").
Q_LOGGING_CATEGORY(lcAuth, "velmora.auth", QtInfoMsg)
