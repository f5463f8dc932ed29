#pragma once

#include <QLoggingCategory>

// Package downloads, extraction and installation.
Q_DECLARE_LOGGING_CATEGORY(lcVelmoraPackage)
