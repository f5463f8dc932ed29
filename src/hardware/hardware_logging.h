#pragma once

#include <QLoggingCategory>

// One category per module of the device link; debug lines are off unless the logging rules
// turn them on, since they carry health values and device addresses.
Q_DECLARE_LOGGING_CATEGORY(lcHardwareCodec)
Q_DECLARE_LOGGING_CATEGORY(lcHardwareLink)
Q_DECLARE_LOGGING_CATEGORY(lcHardwareDb)
Q_DECLARE_LOGGING_CATEGORY(lcHardwareUpload)
Q_DECLARE_LOGGING_CATEGORY(lcHardwareBand)
Q_DECLARE_LOGGING_CATEGORY(lcHardwareOss)
Q_DECLARE_LOGGING_CATEGORY(lcHardwareBind)
