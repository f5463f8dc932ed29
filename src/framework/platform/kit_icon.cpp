#include "framework/platform/kit_icon.h"

#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>
#include <functional>

#include "framework/platform/kit_icon_glyphs.h"
#include "framework/utils/asset_path.h"

namespace framework {

namespace {

using IconPainter = std::function<void(QPainter&, const QColor&)>;

// Every glyph is drawn in a 24 x 24 box.
QPen iconStroke(const QColor& color, double width = 2) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QHash<QString, IconPainter> ownPainters() {
    return {
        {QStringLiteral("mic"),
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawArc(QRectF(6, 5, 12, 12), 180 * 16, 180 * 16);
             p.drawLine(QPointF(12, 17), QPointF(12, 21));
         }},
        {QStringLiteral("pause"),
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRect(QRectF(6, 5, 4, 14));
             p.drawRect(QRectF(14, 5, 4, 14));
         }},
        {QStringLiteral("play"),
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPolygon(QPolygonF({{8, 5}, {19, 12}, {8, 19}}));
         }},
        {QStringLiteral("stop"),
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRect(QRectF(6, 6, 12, 12));
         }},
        {QStringLiteral("close"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawLine(QPointF(6, 6), QPointF(18, 18));
             p.drawLine(QPointF(18, 6), QPointF(6, 18));
         }},
        {QStringLiteral("check"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawPolyline(QPolygonF({{5, 12}, {10, 17}, {19, 7}}));
         }},
        {QStringLiteral("task_alt"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawArc(QRectF(3, 3, 18, 18), 60 * 16, 300 * 16);
             p.drawPolyline(QPolygonF({{8, 11}, {11, 14}, {20, 5}}));
         }},
        {QStringLiteral("delete"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawLine(QPointF(5, 7), QPointF(19, 7));
             p.drawLine(QPointF(10, 4), QPointF(14, 4));
             p.drawRect(QRectF(7, 7, 10, 13));
             p.drawLine(QPointF(10, 10), QPointF(10, 17));
             p.drawLine(QPointF(14, 10), QPointF(14, 17));
         }},
        {QStringLiteral("lock_open"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
             p.drawArc(QRectF(8, 3, 8, 9), 0, 180 * 16);
             p.drawLine(QPointF(16, 7.5), QPointF(16, 8.5));
             p.drawPoint(QPointF(12, 16));
         }},
        {QStringLiteral("star"),
         [](QPainter& p, const QColor& c) {
             QPolygonF star;
             for (int i = 0; i < 10; ++i) {
                 const double r = i % 2 == 0 ? 10 : 4.2;
                 const double a = -M_PI / 2 + i * M_PI / 5;
                 star << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
             }
             QPen pen(c, 1.5);
             pen.setJoinStyle(Qt::RoundJoin);
             p.setPen(pen);
             p.setBrush(c);
             p.drawPolygon(star);
         }},
        {QStringLiteral("print"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(7, 3, 10, 5));
             p.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
             p.setBrush(c);
             p.drawRect(QRectF(7, 14, 10, 7));
         }},
        {QStringLiteral("face"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c, 1.6));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(3, 3, 18, 18));
             p.drawArc(QRectF(8, 10, 8, 6), 200 * 16, 140 * 16);
             p.setBrush(c);
             p.drawEllipse(QPointF(9, 10), 1, 1);
             p.drawEllipse(QPointF(15, 10), 1, 1);
         }},
        {QStringLiteral("science"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawPolyline(QPolygonF({{9, 3}, {9, 10}, {4, 20}, {20, 20}, {15, 10}, {15, 3}}));
             p.drawLine(QPointF(8, 3), QPointF(16, 3));
         }},
        {QStringLiteral("search"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(4, 4, 11, 11));
             p.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
         }},
        {QStringLiteral("assignment"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(5, 4, 14, 17), 2, 2);
             p.drawLine(QPointF(8, 9), QPointF(16, 9));
             p.drawLine(QPointF(8, 13), QPointF(16, 13));
             p.drawLine(QPointF(8, 17), QPointF(13, 17));
         }},
        // The Murn avatar glyphs of ResIcons that had none: a briefcase, a bar chart and a
        // speech bubble with a spark.
        {QStringLiteral("work"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
             p.drawPolyline(QPolygonF({{9, 7}, {9, 4}, {15, 4}, {15, 7}}));
             p.drawLine(QPointF(3, 12.5), QPointF(21, 12.5));
         }},
        {QStringLiteral("analytics"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
             p.drawLine(QPointF(8, 17), QPointF(8, 12));
             p.drawLine(QPointF(12, 17), QPointF(12, 7));
             p.drawLine(QPointF(16, 17), QPointF(16, 14));
         }},
        {QStringLiteral("assistant"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawPolygon(QPolygonF(
                 {{4, 3}, {20, 3}, {20, 17}, {14.5, 17}, {12, 20.5}, {9.5, 17}, {4, 17}}));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPolygon(QPolygonF({{12, 6},
                                      {13.2, 8.8},
                                      {16, 10},
                                      {13.2, 11.2},
                                      {12, 14},
                                      {10.8, 11.2},
                                      {8, 10},
                                      {10.8, 8.8}}));
         }},
        {QStringLiteral("voice"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             const double heights[] = {4, 10, 16, 10, 4};
             for (int i = 0; i < 5; ++i) {
                 const double x = 4 + i * 4;
                 p.drawLine(QPointF(x, 12 - heights[i] / 2), QPointF(x, 12 + heights[i] / 2));
             }
         }},
        {QStringLiteral("arrow_upward"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawLine(QPointF(12, 20), QPointF(12, 4));
             p.drawPolyline(QPolygonF({{5, 11}, {12, 4}, {19, 11}}));
         }},
        {QStringLiteral("add"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawLine(QPointF(12, 5), QPointF(12, 19));
             p.drawLine(QPointF(5, 12), QPointF(19, 12));
         }},
        {QStringLiteral("keyboard"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c, 1.6));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2.5, 2.5);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             for (int row = 0; row < 2; ++row) {
                 for (int col = 0; col < 5; ++col) {
                     p.drawRoundedRect(QRectF(5 + col * 3, 8 + row * 3, 2, 2), 0.5, 0.5);
                 }
             }
             p.drawRoundedRect(QRectF(8, 14.5, 8, 1.8), 0.9, 0.9);
         }},
        {QStringLiteral("mic_none"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c, 1.8));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(9.5, 3.5, 5, 10), 2.5, 2.5);
             p.drawArc(QRectF(6, 5, 12, 12), 180 * 16, 180 * 16);
             p.drawLine(QPointF(12, 17), QPointF(12, 21));
         }},
        {QStringLiteral("keyboard_double_arrow_up"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawPolyline(QPolygonF({{6, 12}, {12, 6}, {18, 12}}));
             p.drawPolyline(QPolygonF({{6, 18}, {12, 12}, {18, 18}}));
         }},
        {QStringLiteral("radio_button_checked"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(3, 3, 18, 18));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QPointF(12, 12), 5, 5);
         }},
        {QStringLiteral("warning_rounded"),
         [](QPainter& p, const QColor& c) {
             QPen pen = iconStroke(c);
             p.setPen(pen);
             p.setBrush(Qt::NoBrush);
             p.drawPolygon(QPolygonF({{12, 3.5}, {21, 19.5}, {3, 19.5}}));
             p.drawLine(QPointF(12, 9.5), QPointF(12, 13.5));
             p.drawPoint(QPointF(12, 16.5));
         }},
        {QStringLiteral("content_paste"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(5, 4, 14, 17), 2, 2);
             p.drawRoundedRect(QRectF(9, 2.5, 6, 3.5), 1, 1);
         }},
        {QStringLiteral("lightbulb_outline"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             QPainterPath bulb;
             bulb.moveTo(9, 16.5);
             bulb.cubicTo(9, 13.5, 5.5, 12.5, 5.5, 9);
             bulb.cubicTo(5.5, 5.4, 8.4, 2.5, 12, 2.5);
             bulb.cubicTo(15.6, 2.5, 18.5, 5.4, 18.5, 9);
             bulb.cubicTo(18.5, 12.5, 15, 13.5, 15, 16.5);
             bulb.closeSubpath();
             p.drawPath(bulb);
             p.drawLine(QPointF(9.5, 20.5), QPointF(14.5, 20.5));
         }},
        {QStringLiteral("priority_high_rounded"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c, 2.6));
             p.drawLine(QPointF(12, 4), QPointF(12, 14));
             p.drawPoint(QPointF(12, 19.5));
         }},
        {QStringLiteral("info_outline"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(3, 3, 18, 18));
             p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
             p.drawPoint(QPointF(12, 7.5));
         }},
        {QStringLiteral("image"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPolygon(QPolygonF({{6, 18}, {10, 12}, {13, 15.5}, {15, 13}, {18, 18}}));
         }},
        {QStringLiteral("image_not_supported"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
             p.drawLine(QPointF(3, 3), QPointF(21, 21));
         }},
        {QStringLiteral("chat_bubble_outline"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             QPainterPath bubble;
             bubble.moveTo(6, 4);
             bubble.lineTo(18, 4);
             bubble.quadTo(20, 4, 20, 6);
             bubble.lineTo(20, 14);
             bubble.quadTo(20, 16, 18, 16);
             bubble.lineTo(8, 16);
             bubble.lineTo(4, 20);
             bubble.lineTo(4, 6);
             bubble.quadTo(4, 4, 6, 4);
             p.drawPath(bubble);
         }},
        {QStringLiteral("access_time"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(3, 3, 18, 18));
             p.drawPolyline(QPolygonF({{12, 7}, {12, 12}, {15.5, 14}}));
         }},
        {QStringLiteral("build"),
         [](QPainter& p, const QColor& c) {
             // A wrench: an open ring at the top right and a handle to the bottom left.
             p.setPen(iconStroke(c));
             p.setBrush(Qt::NoBrush);
             p.drawArc(QRectF(11, 3, 10, 10), 100 * 16, 250 * 16);
             p.drawLine(QPointF(13, 11), QPointF(5, 19));
         }},
        {QStringLiteral("expand_more"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawPolyline(QPolygonF({{7, 10}, {12, 15}, {17, 10}}));
         }},
        {QStringLiteral("arrow_downward"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawLine(QPointF(12, 4), QPointF(12, 20));
             p.drawPolyline(QPolygonF({{5, 13}, {12, 20}, {19, 13}}));
         }},
        {QStringLiteral("history"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -320 * 16);
             p.drawPolyline(QPolygonF({{2.5, 9}, {4.6, 12.6}, {8, 10.5}}));
             p.drawPolyline(QPolygonF({{12, 8}, {12, 12}, {15, 14}}));
         }},
        {QStringLiteral("call_split"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawLine(QPointF(12, 21), QPointF(12, 12));
             p.drawLine(QPointF(12, 12), QPointF(6, 5));
             p.drawLine(QPointF(12, 12), QPointF(18, 5));
             p.drawPolyline(QPolygonF({{5, 9}, {5, 4}, {10, 4}}));
             p.drawPolyline(QPolygonF({{14, 4}, {19, 4}, {19, 9}}));
         }},
        {QStringLiteral("subdirectory_arrow_right"),
         [](QPainter& p, const QColor& c) {
             p.setPen(iconStroke(c));
             p.drawPolyline(QPolygonF({{6, 4}, {6, 15}, {19, 15}}));
             p.drawPolyline(QPolygonF({{15, 11}, {19, 15}, {15, 19}}));
         }},
    };
}

const QHash<QString, IconPainter>& iconPainters() {
    static const QHash<QString, IconPainter> painters = [] {
        QHash<QString, IconPainter> all = ownPainters();
        all.insert(chatIconPainters());
        return all;
    }();
    return painters;
}

QString svgIconPath(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
    const QString path =
        resolveAssetPath(QStringLiteral("assets/icons/") + name + QStringLiteral(".svg"));
    return QFile::exists(path) ? path : QString();
}

bool hasGlyph(const QString& name) {
    return iconPainters().contains(name) || !svgIconPath(name).isEmpty();
}

// The glyph drawn for `name`: its own, else that of the name without a style suffix
// ("people_outline" draws "people"); empty when neither is known.
QString glyphName(const QString& name) {
    if (hasGlyph(name)) return name;
    for (const QLatin1String suffix : {QLatin1String("_outlined"), QLatin1String("_outline"),
                                       QLatin1String("_rounded"), QLatin1String("_sharp")}) {
        if (name.endsWith(suffix)) {
            const QString base = name.chopped(suffix.size());
            if (hasGlyph(base)) return base;
        }
    }
    return {};
}

}  // namespace

bool isKitIconName(const QString& name) { return !glyphName(name).isEmpty(); }

namespace {

void drawKitIcon(QPaintDevice& device, const QString& asked, const QColor& color, int size) {
    const QString name = glyphName(asked);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto found = iconPainters().constFind(name);
    if (found != iconPainters().constEnd()) {
        painter.scale(size / 24.0, size / 24.0);
        (*found)(painter, color);
        return;
    }
    const QString svg = svgIconPath(name);
    if (svg.isEmpty()) return;
    QSvgRenderer renderer(svg);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // The asset is a shape in one colour: it takes the colour asked for.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, size, size), color);
}

}  // namespace

QPixmap kitIconPixmap(const QString& name, const QColor& color, int size, qreal dpr) {
    // Lists draw the same few icons on every row: each is drawn once and shared.
    const QString key = QStringLiteral("kitIcon/%1/%2/%3/%4")
                            .arg(name)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(size)
                            .arg(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;
    cached = QPixmap(QSize(size, size) * dpr);
    cached.setDevicePixelRatio(dpr);
    cached.fill(Qt::transparent);
    drawKitIcon(cached, name, color, size);
    QPixmapCache::insert(key, cached);
    return cached;
}

QImage kitIconImage(const QString& name, const QColor& color, int size, qreal dpr) {
    QImage image(QSize(size, size) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    drawKitIcon(image, name, color, size);
    return image;
}

QIcon kitIcon(const QString& name, const QColor& color, int size) {
    return QIcon(kitIconPixmap(name, color, size, 2.0));
}

QLabel* kitIconLabel(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(kitIconPixmap(name, color, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

QLabel* kitIconTile(const QString& name, const QColor& color, int size, int tile, int radius,
                    QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(tile, tile);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(kitIconPixmap(name, color, size, label->devicePixelRatioF()));
    QColor tint = color;
    tint.setAlphaF(0.12f);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border: none; border-radius: %2px; }")
            .arg(tint.name(QColor::HexArgb))
            .arg(radius));
    return label;
}

}  // namespace framework
