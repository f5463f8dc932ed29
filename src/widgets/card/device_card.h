#pragma once

#include <QWidget>
#include <functional>

#include "models/devices/device_info.h"

class QAbstractButton;
class QLabel;

namespace widgets {

// One device of the device management list: its type icon (grey until it has a user) over its
// id, its name with the user's name, clean-up strategy and battery, the age-coloured report
// time, and a bottom bar with the remark, "连接" for rings and bands and "详情". This desktop
// connects no device itself: "连接" only tells the user to use a phone. UI thread.
class DeviceCard : public QWidget {
    Q_OBJECT
public:
    DeviceCard(models::DeviceInfo device, std::function<void()> onDetail, bool selected,
               QWidget* parent = nullptr);

    QAbstractButton* connectButton() const { return _connect; }
    QAbstractButton* detailButton() const { return _detail; }
    QLabel* idLabel() const { return _id; }
    QLabel* reportLabel() const { return _report; }

    // The icon name of a device type, the clean-up text and its colour.
    static QString typeIcon(qint64 type);
    static QString cleanText(qint64 cleanStrategy);
    static QColor cleanColor(qint64 cleanStrategy);

private:
    QAbstractButton* _connect = nullptr;
    QAbstractButton* _detail = nullptr;
    QLabel* _id = nullptr;
    QLabel* _report = nullptr;
};

}  // namespace widgets
