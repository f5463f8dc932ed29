#pragma once

#include <QWidget>
#include <functional>

#include "models/devices/device_info.h"

class QAbstractButton;

namespace widgets {

// A device's record as a scrolling card 400 × 300: identity, state, battery, merchant, user,
// remark and report time, the steps to unbind, reset and bind with their times, the device's
// log lines, and "详情", which runs `onDetail`. UI thread.
class DeviceInfoWidget : public QWidget {
    Q_OBJECT
public:
    DeviceInfoWidget(models::DeviceInfo device, std::function<void()> onDetail,
                     QWidget* parent = nullptr);
    QAbstractButton* detailButton() const { return _detail; }
    // The texts of the card's lines, top to bottom.
    QStringList lines() const;

private:
    QWidget* _content;
    QAbstractButton* _detail;
};

}  // namespace widgets
