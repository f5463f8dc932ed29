#include "client/data/bluetooth/biosignal_logging.h"

Q_LOGGING_CATEGORY(lcBiosignal, "client.biosignal", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBiosignalContent, "client.biosignal.content", QtWarningMsg)
