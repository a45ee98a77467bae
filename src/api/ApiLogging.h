#pragma once

#include <QLoggingCategory>

// Requests to the site's API. Never a header, a query or a body: they carry keys and tokens.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
