#pragma once

#include <QLoggingCategory>

// The updater: the feed, the download and the checks of an update.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
