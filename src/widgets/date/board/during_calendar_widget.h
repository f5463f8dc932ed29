#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace widgets {

// The cover over the wide calendar while the keyboard is up: a tappable area in
// `backgroundColor` with the keyboard-hide icon (56 px) and "Close Keyboard" 16 below it, both
// in `textColor` at 60 % opacity. A tap runs `onTap`.
class DuringCalendarWidget : public QWidget {
    Q_OBJECT
public:
    DuringCalendarWidget(std::function<void()> onTap, QColor backgroundColor, QColor textColor,
                         QWidget* parent = nullptr);

    static QString text() { return QStringLiteral("Close Keyboard"); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onTap;
    QColor _backgroundColor;
    QColor _textColor;
};

}  // namespace widgets
