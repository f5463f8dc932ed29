#pragma once

#include <QWidget>

namespace client {

// The one application window: 1280 × 800, which is also its smallest size.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace client
