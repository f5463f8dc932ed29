#include "hardware/hardware_logging.h"

Q_LOGGING_CATEGORY(lcHardwareCodec, "hardware.codec", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHardwareLink, "hardware.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHardwareDb, "hardware.db", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHardwareUpload, "hardware.upload", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHardwareBand, "hardware.band", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHardwareOss, "hardware.oss", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHardwareBind, "hardware.bind", QtInfoMsg)
