#pragma once

#include <QWidget>

namespace framework {

// The soft blue glow behind many screens: three translucent circles on a pale fill, blurred.
// Screens either lower it behind their content or lay the content out inside it.
class BackgroundGlow : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundGlow(QWidget* parent = nullptr);

    struct Circle {
        QRectF rect;
        QColor color{};
    };
    // The circles for a screen of the given size, bottom to top.
    static QList<Circle> circles(const QSizeF& screen);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace framework
