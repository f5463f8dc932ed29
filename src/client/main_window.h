#pragma once

#include <QWidget>

class QCloseEvent;

namespace client {

// The one application window: 1280 × 800, which is also its smallest size. While its close is
// intercepted, the close button only asks (closeRequested) and the window stays.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    explicit MainWindow(QWidget* parent = nullptr);

    void setCloseIntercepted(bool intercepted) { _closeIntercepted = intercepted; }
    bool isCloseIntercepted() const { return _closeIntercepted; }

signals:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool _closeIntercepted = false;
};

}  // namespace client
