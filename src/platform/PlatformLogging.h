#pragma once

#include <QLoggingCategory>

// The stand-ins for platform services: the document database and the web engine.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
