#pragma once

#include <QLoggingCategory>

// The LLM provider layer's log lines: definitions, keys, requests and vendor replies. Keys and
// conversations never reach it.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraProvider)
