#pragma once

#include <QLoggingCategory>

// One category per area of the models package.
Q_DECLARE_LOGGING_CATEGORY(lcResource)
Q_DECLARE_LOGGING_CATEGORY(lcHarness)
Q_DECLARE_LOGGING_CATEGORY(lcMurn)
Q_DECLARE_LOGGING_CATEGORY(lcZareve)
Q_DECLARE_LOGGING_CATEGORY(lcResearch)
Q_DECLARE_LOGGING_CATEGORY(lcFlow)
