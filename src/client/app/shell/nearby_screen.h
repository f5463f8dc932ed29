#pragma once

#include <QWidget>

namespace client {

// "附近设备": one button that opens the device finder.
class NearbyScreen : public QWidget {
    Q_OBJECT
public:
    explicit NearbyScreen(QWidget* parent = nullptr);
};

}  // namespace client
