#pragma once

#include <QLoggingCategory>

// The app shell's screens and the services they take from later subsystems.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
