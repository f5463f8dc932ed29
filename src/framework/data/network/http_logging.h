#pragma once

#include <QLoggingCategory>

// REST calls: the HTTP client, its interceptor and the API clients.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
