#include "UpdateLogging.h"

// Debug lines are off unless QT_LOGGING_RULES turns them on ("velmora.update.debug=true").
Q_LOGGING_CATEGORY(lcUpdate, "velmora.update", QtInfoMsg)
