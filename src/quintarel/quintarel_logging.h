#pragma once

#include <QLoggingCategory>

// The personal agents' (Murns') package.
Q_DECLARE_LOGGING_CATEGORY(lcQuintarel)
