#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDevServer)

namespace devserver {

// Turns Qt's own "qt.httpserver…" categories off for good, whatever the logging rules say:
// under debug logging they print every request's headers, bearer keys included. Other
// categories keep their rules. Any thread; installed once per process.
void silenceHttpServerLogging();

}  // namespace devserver
