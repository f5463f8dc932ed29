#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace widgets {

// A round icon button of the composer bars: a circle of `diameter` pixels, filled with
// `background` (transparent paints nothing) and ringed by `borderWidth` pixels of `border`
// (none when the width is 0), holding the kit icon `icon` in `iconColor` at `iconSize`.
class CircleButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        int diameter = 34;
        QColor background = Qt::transparent;
        QColor border = Qt::transparent;
        qreal borderWidth = 0;
        QString icon;
        QColor iconColor = Qt::white;
        int iconSize = 18;
        bool operator==(const Look&) const = default;
    };

    explicit CircleButton(Look look, QWidget* parent = nullptr);

    const Look& look() const { return _look; }
    void setLook(Look look);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Look _look;
};

}  // namespace widgets
