#pragma once

#include <QLoggingCategory>

// The stores: saved items, watch history and the content maps.
Q_DECLARE_LOGGING_CATEGORY(lcStores)
