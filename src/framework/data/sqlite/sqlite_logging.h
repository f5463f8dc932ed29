#pragma once

#include <QLoggingCategory>

// Local SQLite files of the framework package.
Q_DECLARE_LOGGING_CATEGORY(lcSqlite)
