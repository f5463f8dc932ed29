#pragma once

#include <QLoggingCategory>

// The harness package sync: manifests, installations, install state and reports.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraHarness)
