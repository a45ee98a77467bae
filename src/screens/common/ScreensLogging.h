#pragma once

#include <QLoggingCategory>

// The screen models.
Q_DECLARE_LOGGING_CATEGORY(lcScreens)
