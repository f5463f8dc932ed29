#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace bench_support {

// One paint of `widget` and its children into `canvas`, as a window's repaint would draw it.
inline void paint(QWidget& widget, QImage& canvas) {
    QPainter painter(&canvas);
    widget.render(&painter);
}

// One paint of `widget` and its children into a white picture of its size.
inline void paint(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget->render(&image, {}, {}, QWidget::DrawChildren);
}

}  // namespace bench_support
