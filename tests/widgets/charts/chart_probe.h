#pragma once

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMouseEvent>
#include <QPainterPath>
#include <QStringList>
#include <QTransform>
#include <QWidget>
#include <utility>

#include "widgets/charts/core/chart_view.h"

namespace health_test {

// Sends one pointer event to a widget, as the pointer would.
inline void pointer(QWidget* target, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The texts of every label under a widget, in creation order.
inline QStringList labelTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) texts.append(label->text());
    return texts;
}

// Where a chart paints one of its bottom labels: the label's text box turned about its top
// centre, moved by the side's shift, in the chart's coordinates.
inline QPainterPath paintedLabelBox(const widgets::ChartView& chart,
                                    const widgets::ChartSideTitles& bottom,
                                    const widgets::ChartView::BottomLabel& label) {
    QFont font = chart.font();
    font.setPixelSize(qRound(bottom.fontSize));
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(label.text);
    QPainterPath box;
    box.addRect(QRectF(-width / 2, 0, width, metrics.height()));
    const double top = chart.plotRect().bottom() + bottom.labelOffset;
    return QTransform()
        .translate(label.x + bottom.shift.x(), top + bottom.shift.y())
        .rotate(bottom.angle)
        .map(box);
}

// The runs of pixel rows, top to bottom, in which a column range of `image` holds a pixel
// opaque and darker than a light grey: one run per line of text in a band of labels. Each run is
// its first and last row.
inline QList<std::pair<int, int>> inkRows(const QImage& image, int fromX, int toX) {
    QList<std::pair<int, int>> runs;
    bool inRun = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = qMax(0, fromX); x < qMin(image.width(), toX) && !ink; ++x) {
            const QRgb pixel = image.pixel(x, y);
            ink = qAlpha(pixel) > 100 && qGray(pixel) < 200;
        }
        if (ink && !inRun) runs.append({y, y});
        if (ink) runs.last().second = y;
        inRun = ink;
    }
    return runs;
}

}  // namespace health_test
