#include "ScreensLogging.h"

// Debug lines are off unless QT_LOGGING_RULES turns them on ("velmora.screens.debug=true").
Q_LOGGING_CATEGORY(lcScreens, "velmora.screens", QtInfoMsg)
