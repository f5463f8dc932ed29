#pragma once

#include <QLoggingCategory>

// Progress of the biosignal session (counts, ids, paths).
Q_DECLARE_LOGGING_CATEGORY(lcBiosignal)
// What a session holds (marks, chat logs, subject data): off unless enabled for debugging.
Q_DECLARE_LOGGING_CATEGORY(lcBiosignalContent)
