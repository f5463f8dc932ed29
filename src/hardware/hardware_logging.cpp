#include "hardware/hardware_logging.h"

Q_LOGGING_CATEGORY(lcHardwareCodec, "hardware.codec", QtInfoMsg)
