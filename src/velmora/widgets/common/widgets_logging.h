#pragma once

#include <QLoggingCategory>

// The chat views' log: the registries' set-up lines and the views' own failures.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraWidgets)
