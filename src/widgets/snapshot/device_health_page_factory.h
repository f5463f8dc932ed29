#pragma once

#include <QList>
#include <QWidget>

#include "models/devices/device_info.h"

namespace widgets {

// Builds a subject's device-health page for the research snapshot; the health views register
// one in the locator. Without one the snapshot shows "暂无数据".
class DeviceHealthPageFactory {
public:
    virtual ~DeviceHealthPageFactory() = default;
    virtual QWidget* create(qint64 userId, bool expand, QList<models::DeviceHistory> devices,
                            QWidget* parent) = 0;
};

}  // namespace widgets
