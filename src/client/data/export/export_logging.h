#pragma once

#include <QLoggingCategory>

// The research-data export: fetching, table building and file writing. Console only.
Q_DECLARE_LOGGING_CATEGORY(lcExport)
