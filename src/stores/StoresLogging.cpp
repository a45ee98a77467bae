#include "StoresLogging.h"

// Debug lines are off unless QT_LOGGING_RULES turns them on ("velmora.stores.debug=true").
Q_LOGGING_CATEGORY(lcStores, "velmora.stores", QtInfoMsg)
