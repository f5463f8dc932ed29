#pragma once

#include <QAbstractButton>
#include <functional>

#include "quintarel/models/market_skill.h"

namespace framework {
class CircularSpinner;
}

namespace quintarel {

// The install control of a market or hub item: its look and its press follow the install state.
// A recycled card changes the state in place through setState. The second press of a double
// click whose first click ran the install is dropped with its release: it would land on what
// replaced "+ 安装".
class InstallButton : public QAbstractButton {
    Q_OBJECT
public:
    InstallButton(InstallState state, std::function<void()> onInstall,
                  std::function<void()> onUninstall, bool compact = false,
                  QWidget* parent = nullptr);

    InstallState state() const { return _state; }
    void setState(InstallState state);
    framework::CircularSpinner* spinner() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void runPress();
    bool busy() const;

    InstallState _state;
    std::function<void()> _onInstall;
    std::function<void()> _onUninstall;
    bool _compact;
    bool _lastClickInstalled = false;
    bool _pressDropped = false;
    framework::CircularSpinner* _installingSpinner;
    framework::CircularSpinner* _uninstallingSpinner;
};

}  // namespace quintarel
