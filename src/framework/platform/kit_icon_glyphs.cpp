#include "framework/platform/kit_icon_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace framework {

namespace {

QPen stroke(const QColor& color, double width = 2) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void outline(QPainter& p, const QColor& c, double width = 2) {
    p.setPen(stroke(c, width));
    p.setBrush(Qt::NoBrush);
}

void fill(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// A shield outline, the base of the verified and refused shield glyphs.
void shield(QPainter& p, const QColor& c) {
    outline(p, c);
    QPainterPath path(QPointF(12, 2.8));
    path.lineTo(19.5, 5.6);
    path.lineTo(19.5, 11);
    path.cubicTo(19.5, 15.8, 16.4, 19.6, 12, 21.2);
    path.cubicTo(7.6, 19.6, 4.5, 15.8, 4.5, 11);
    path.lineTo(4.5, 5.6);
    path.closeSubpath();
    p.drawPath(path);
}

// A page with a folded corner, the base of the document glyphs.
void page(QPainter& p, const QColor& c) {
    outline(p, c);
    p.drawPolygon(QPolygonF({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}));
    p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
}

void lines(QPainter& p, const QColor& c, std::initializer_list<double> ys, double from = 9,
           double to = 16) {
    p.setPen(stroke(c, 1.6));
    for (double y : ys) p.drawLine(QPointF(from, y), QPointF(to, y));
}

void circle(QPainter& p, const QColor& c) {
    outline(p, c);
    p.drawEllipse(QRectF(3, 3, 18, 18));
}

void sparkle(QPainter& p, QPointF at, double r) {
    QPainterPath s;
    s.moveTo(at.x(), at.y() - r);
    s.quadTo(at.x(), at.y(), at.x() + r, at.y());
    s.quadTo(at.x(), at.y(), at.x(), at.y() + r);
    s.quadTo(at.x(), at.y(), at.x() - r, at.y());
    s.quadTo(at.x(), at.y(), at.x(), at.y() - r);
    p.drawPath(s);
}

// An upright battery with `bars` of its six bars lit (7: full).
void battery(QPainter& p, const QColor& c, int bars) {
    outline(p, c, 1.6);
    p.drawRoundedRect(QRectF(7, 4, 10, 18), 1.5, 1.5);
    fill(p, c);
    p.drawRect(QRectF(10, 2, 4, 2));
    if (bars >= 7) {
        p.drawRect(QRectF(8.5, 5.5, 7, 15));
        return;
    }
    for (int i = 0; i < bars; ++i) p.drawRect(QRectF(8.8, 18.6 - i * 2.5, 6.4, 1.6));
}

}  // namespace

QHash<QString, KitIconPainter> chatIconPainters() {
    QHash<QString, KitIconPainter> painters{
        {QStringLiteral("attach_file"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             QPainterPath clip;
             clip.moveTo(16, 7);
             clip.lineTo(16, 16);
             clip.arcTo(QRectF(8, 12, 8, 8), 0, -180);
             clip.lineTo(8, 6);
             clip.arcTo(QRectF(8, 2, 5, 5), 180, -180);
             clip.lineTo(13, 15);
             p.drawPath(clip);
         }},
        {QStringLiteral("content_copy"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(8, 7, 11, 14), 2, 2);
             p.drawPolyline(QPolygonF({{5, 17}, {5, 3}, {15, 3}}));
         }},
        {QStringLiteral("label"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF({{3, 7}, {16, 7}, {21, 12}, {16, 17}, {3, 17}}));
         }},
        {QStringLiteral("table_chart"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRect(QRectF(3, 4, 18, 16));
             p.drawLine(QPointF(3, 9), QPointF(21, 9));
             p.drawLine(QPointF(9, 9), QPointF(9, 20));
             p.drawLine(QPointF(15, 9), QPointF(15, 20));
         }},
        {QStringLiteral("account_tree"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRect(QRectF(3, 3, 6, 5));
             p.drawRect(QRectF(15, 10, 6, 5));
             p.drawRect(QRectF(15, 17, 6, 4));
             p.drawPolyline(QPolygonF({{6, 8}, {6, 19}, {15, 19}}));
             p.drawLine(QPointF(6, 12.5), QPointF(15, 12.5));
         }},
        {QStringLiteral("edit"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF({{4, 20}, {5, 15}, {16, 4}, {20, 8}, {9, 19}}));
             p.drawLine(QPointF(13, 7), QPointF(17, 11));
         }},
        {QStringLiteral("lock"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(5, 10, 14, 11), 2, 2);
             p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
             p.drawLine(QPointF(8, 9), QPointF(8, 10));
             p.drawLine(QPointF(16, 9), QPointF(16, 10));
         }},
        {QStringLiteral("format_quote"),
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             p.drawEllipse(QRectF(4, 7, 6, 6));
             p.drawEllipse(QRectF(13, 7, 6, 6));
             p.setPen(stroke(c, 2.4));
             p.drawLine(QPointF(9, 11), QPointF(6, 18));
             p.drawLine(QPointF(18, 11), QPointF(15, 18));
         }},
        {QStringLiteral("help_outline"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             p.drawArc(QRectF(9, 6.5, 6, 6), -60 * 16, 240 * 16);
             p.drawLine(QPointF(13.5, 12), QPointF(12, 14));
             fill(p, c);
             p.drawEllipse(QPointF(12, 17.5), 1.2, 1.2);
         }},
        {QStringLiteral("description"),
         [](QPainter& p, const QColor& c) {
             page(p, c);
             lines(p, c, {12, 15, 18});
         }},
        {QStringLiteral("article"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
             lines(p, c, {8.5, 12, 15.5}, 8, 16);
         }},
        {QStringLiteral("picture_as_pdf"),
         [](QPainter& p, const QColor& c) {
             page(p, c);
             QFont f;
             f.setPixelSize(6);
             f.setBold(true);
             p.setFont(f);
             p.setPen(c);
             p.drawText(QRectF(6, 11, 13, 9), Qt::AlignCenter, QStringLiteral("PDF"));
         }},
        {QStringLiteral("slideshow"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
             fill(p, c);
             p.drawPolygon(QPolygonF({{10, 9}, {15, 12}, {10, 15}}));
         }},
        {QStringLiteral("folder_zip"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF({{3, 6}, {9, 6}, {11, 8}, {21, 8}, {21, 19}, {3, 19}}));
             p.setPen(stroke(c, 1.6));
             for (double y : {10.0, 13.0, 16.0}) p.drawLine(QPointF(14, y), QPointF(16, y));
         }},
        {QStringLiteral("insert_drive_file"), [](QPainter& p, const QColor& c) { page(p, c); }},
        {QStringLiteral("inbox"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
             p.drawPolyline(
                 QPolygonF({{3, 14}, {8, 14}, {9.5, 17}, {14.5, 17}, {16, 14}, {21, 14}}));
         }},
        {QStringLiteral("error_outline"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             p.drawLine(QPointF(12, 7), QPointF(12, 13));
             fill(p, c);
             p.drawEllipse(QPointF(12, 16.5), 1.2, 1.2);
         }},
        {QStringLiteral("arrow_back"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(19, 12), QPointF(5, 12));
             p.drawPolyline(QPolygonF({{11, 6}, {5, 12}, {11, 18}}));
         }},
        {QStringLiteral("auto_awesome"),
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             sparkle(p, {10, 13}, 7);
             sparkle(p, {18, 5}, 3);
         }},
        {QStringLiteral("psychology"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             QPainterPath head;
             head.moveTo(8, 21);
             head.lineTo(8, 17);
             head.cubicTo(2, 14, 4, 3, 12, 3);
             head.cubicTo(18, 3, 20, 8, 19, 11);
             head.lineTo(21, 14);
             head.lineTo(19, 15);
             head.lineTo(19, 18);
             head.lineTo(15, 18);
             head.lineTo(15, 21);
             p.drawPath(head);
             p.drawEllipse(QRectF(10, 7, 5, 5));
         }},
        {QStringLiteral("expand_less"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{7, 14}, {12, 9}, {17, 14}}));
         }},
        {QStringLiteral("check_circle"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             p.drawPolyline(QPolygonF({{8, 12}, {11, 15}, {16, 9}}));
         }},
        {QStringLiteral("cancel"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             p.drawLine(QPointF(9, 9), QPointF(15, 15));
             p.drawLine(QPointF(15, 9), QPointF(9, 15));
         }},
        {QStringLiteral("checklist"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{3, 7}, {5, 9}, {9, 5}}));
             p.drawPolyline(QPolygonF({{3, 16}, {5, 18}, {9, 14}}));
             p.drawLine(QPointF(12, 7), QPointF(21, 7));
             p.drawLine(QPointF(12, 16), QPointF(21, 16));
         }},
        {QStringLiteral("check_box"),
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
             p.setPen(stroke(Qt::white));
             p.drawPolyline(QPolygonF({{7, 12}, {10.5, 15.5}, {17, 8.5}}));
         }},
        {QStringLiteral("check_box_outline_blank"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
         }},
        {QStringLiteral("flag"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(6, 3), QPointF(6, 21));
             p.drawPolygon(QPolygonF({{6, 4}, {18, 4}, {15, 8.5}, {18, 13}, {6, 13}}));
         }},
        {QStringLiteral("auto_fix_high"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(4, 20), QPointF(15, 9));
             fill(p, c);
             sparkle(p, {17, 6}, 3);
             sparkle(p, {8, 5}, 2);
         }},
        {QStringLiteral("commit"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawEllipse(QRectF(8, 8, 8, 8));
             p.drawLine(QPointF(2, 12), QPointF(8, 12));
             p.drawLine(QPointF(16, 12), QPointF(22, 12));
         }},
        {QStringLiteral("create"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF({{4, 20}, {5, 15}, {16, 4}, {20, 8}, {9, 19}}));
         }},
        {QStringLiteral("difference"),
         [](QPainter& p, const QColor& c) {
             page(p, c);
             p.setPen(stroke(c, 1.6));
             p.drawLine(QPointF(12.5, 10), QPointF(12.5, 15));
             p.drawLine(QPointF(10, 12.5), QPointF(15, 12.5));
             p.drawLine(QPointF(10, 18), QPointF(15, 18));
         }},
        {QStringLiteral("fact_check"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
             p.drawPolyline(QPolygonF({{12, 12}, {14, 14}, {18, 10}}));
             lines(p, c, {9, 13}, 6, 10);
         }},
        {QStringLiteral("folder_open"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{3, 19}, {3, 6}, {9, 6}, {11, 8}, {19, 8}, {19, 11}}));
             p.drawPolygon(QPolygonF({{3, 19}, {6, 11}, {22, 11}, {19, 19}}));
         }},
        {QStringLiteral("language"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             p.drawEllipse(QRectF(8.5, 3, 7, 18));
             p.drawLine(QPointF(3, 12), QPointF(21, 12));
         }},
        {QStringLiteral("manage_search"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             lines(p, c, {6, 11, 16}, 2, 7);
             p.setPen(stroke(c));
             p.drawEllipse(QRectF(10, 6, 8, 8));
             p.drawLine(QPointF(17, 13), QPointF(21, 17));
         }},
        {QStringLiteral("motion_photos_auto"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawArc(QRectF(3, 3, 18, 18), 120 * 16, 300 * 16);
             p.drawPolyline(QPolygonF({{9, 16}, {12, 8}, {15, 16}}));
             p.drawLine(QPointF(10.2, 13), QPointF(13.8, 13));
         }},
        {QStringLiteral("note_add"),
         [](QPainter& p, const QColor& c) {
             page(p, c);
             p.setPen(stroke(c, 1.6));
             p.drawLine(QPointF(12.5, 11), QPointF(12.5, 18));
             p.drawLine(QPointF(9, 14.5), QPointF(16, 14.5));
         }},
        {QStringLiteral("playlist_add_check_circle"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             lines(p, c, {9, 12}, 7, 14);
             p.setPen(stroke(c, 1.6));
             p.drawPolyline(QPolygonF({{11, 15.5}, {13, 17.5}, {17, 13.5}}));
         }},
        {QStringLiteral("query_stats"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{3, 18}, {8, 12}, {12, 15}, {20, 6}}));
             p.drawLine(QPointF(3, 21), QPointF(21, 21));
         }},
        {QStringLiteral("smart_toy"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(4, 7, 16, 13), 3, 3);
             p.drawLine(QPointF(12, 3), QPointF(12, 7));
             fill(p, c);
             p.drawEllipse(QPointF(9, 12.5), 1.6, 1.6);
             p.drawEllipse(QPointF(15, 12.5), 1.6, 1.6);
         }},
        {QStringLiteral("terminal"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
             p.drawPolyline(QPolygonF({{7, 9}, {10, 12}, {7, 15}}));
             p.drawLine(QPointF(12, 15), QPointF(17, 15));
         }},
        {QStringLiteral("travel_explore"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawEllipse(QRectF(3, 3, 14, 14));
             p.drawLine(QPointF(3, 10), QPointF(17, 10));
             p.drawEllipse(QRectF(7, 3, 6, 14));
             p.drawLine(QPointF(16, 16), QPointF(21, 21));
         }},
        // The result cards' pictures.
        {QStringLiteral("check_circle_filled"),
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             p.drawEllipse(QRectF(3, 3, 18, 18));
             p.setPen(stroke(Qt::white));
             p.setBrush(Qt::NoBrush);
             p.drawPolyline(QPolygonF({{8, 12}, {11, 15}, {16, 9}}));
         }},
        {QStringLiteral("radio_button_unchecked"),
         [](QPainter& p, const QColor& c) { circle(p, c); }},
        {QStringLiteral("person"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawEllipse(QRectF(8.5, 4, 7, 7));
             QPainterPath body;
             body.moveTo(4.5, 20);
             body.cubicTo(4.5, 13.5, 19.5, 13.5, 19.5, 20);
             body.closeSubpath();
             p.drawPath(body);
         }},
        {QStringLiteral("record_voice_over"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawEllipse(QRectF(4, 5, 7, 7));
             QPainterPath body;
             body.moveTo(2, 20);
             body.cubicTo(2, 14.5, 13, 14.5, 13, 20);
             p.drawPath(body);
             p.drawArc(QRectF(12, 5, 6, 7), -60 * 16, 120 * 16);
             p.drawArc(QRectF(13, 2.5, 8, 12), -60 * 16, 120 * 16);
         }},
        {QStringLiteral("history_edu"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(4, 4, 12, 16), 2, 2);
             lines(p, c, {9, 13}, 7, 13);
             p.setPen(stroke(c));
             p.drawLine(QPointF(20, 5), QPointF(13, 17));
             p.drawLine(QPointF(13, 17), QPointF(12.5, 19.5));
         }},
        {QStringLiteral("medical_services"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
             p.drawPolyline(QPolygonF({{9, 7}, {9, 4}, {15, 4}, {15, 7}}));
             p.drawLine(QPointF(12, 10.5), QPointF(12, 16.5));
             p.drawLine(QPointF(9, 13.5), QPointF(15, 13.5));
         }},
        {QStringLiteral("medication"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(6, 3, 12, 4), 1, 1);
             p.drawRoundedRect(QRectF(5, 7, 14, 14), 2, 2);
             p.drawLine(QPointF(12, 11), QPointF(12, 17));
             p.drawLine(QPointF(9, 14), QPointF(15, 14));
         }},
        {QStringLiteral("favorite_border"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             QPainterPath heart;
             heart.moveTo(12, 20);
             heart.cubicTo(3, 14, 2, 8, 6, 5.5);
             heart.cubicTo(9, 4, 11, 6, 12, 8);
             heart.cubicTo(13, 6, 15, 4, 18, 5.5);
             heart.cubicTo(22, 8, 21, 14, 12, 20);
             p.drawPath(heart);
         }},
        {QStringLiteral("self_improvement"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawEllipse(QRectF(10, 3, 4, 4));
             p.drawPolyline(QPolygonF({{5, 11}, {9, 10}, {12, 9}, {15, 10}, {19, 11}}));
             p.drawLine(QPointF(12, 9), QPointF(12, 15));
             p.drawPolyline(QPolygonF({{4, 19}, {9, 16}, {12, 15}, {15, 16}, {20, 19}}));
         }},
        {QStringLiteral("star_border"),
         [](QPainter& p, const QColor& c) {
             outline(p, c, 1.6);
             QPolygonF star;
             for (int i = 0; i < 10; ++i) {
                 const double r = i % 2 ? 4 : 9;
                 const double a = -M_PI / 2 + i * M_PI / 5;
                 star << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
             }
             p.drawPolygon(star);
         }},
        {QStringLiteral("map"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF(
                 {{3, 6}, {9, 4}, {15, 6}, {21, 4}, {21, 18}, {15, 20}, {9, 18}, {3, 20}}));
             p.drawLine(QPointF(9, 4), QPointF(9, 18));
             p.drawLine(QPointF(15, 6), QPointF(15, 20));
         }},
        {QStringLiteral("touch_app"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{10, 14},
                                       {10, 5},
                                       {11, 4},
                                       {12, 4},
                                       {13, 5},
                                       {13, 11},
                                       {18, 12},
                                       {19, 14},
                                       {18, 20},
                                       {11, 20},
                                       {7, 16}}));
         }},
        {QStringLiteral("event"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
             p.drawLine(QPointF(3, 10), QPointF(21, 10));
             p.drawLine(QPointF(8, 3), QPointF(8, 7));
             p.drawLine(QPointF(16, 3), QPointF(16, 7));
             fill(p, c);
             p.drawRect(QRectF(14, 14, 4, 4));
         }},
        {QStringLiteral("timer"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawEllipse(QRectF(4, 5, 16, 16));
             p.drawLine(QPointF(10, 2.5), QPointF(14, 2.5));
             p.drawLine(QPointF(12, 13), QPointF(12, 8.5));
         }},
        {QStringLiteral("speed"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawArc(QRectF(3, 5, 18, 18), 0, 180 * 16);
             p.drawLine(QPointF(3, 14), QPointF(21, 14));
             p.drawLine(QPointF(12, 14), QPointF(16, 9));
         }},
        {QStringLiteral("arrow_forward"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(4, 12), QPointF(20, 12));
             p.drawPolyline(QPolygonF({{13, 5}, {20, 12}, {13, 19}}));
         }},
        {QStringLiteral("hourglass_empty"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(6, 3), QPointF(18, 3));
             p.drawLine(QPointF(6, 21), QPointF(18, 21));
             p.drawPolyline(QPolygonF({{7, 3}, {7, 7}, {12, 12}, {7, 17}, {7, 21}}));
             p.drawPolyline(QPolygonF({{17, 3}, {17, 7}, {12, 12}, {17, 17}, {17, 21}}));
         }},
        // Date pickers: paging chevrons and the solid arrows of the range selector.
        {QStringLiteral("chevron_left"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{15, 6}, {9, 12}, {15, 18}}));
         }},
        {QStringLiteral("chevron_right"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{9, 6}, {15, 12}, {9, 18}}));
         }},
        {QStringLiteral("arrow_left"),
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             p.drawPolygon(QPolygonF({{14, 7}, {9, 12}, {14, 17}}));
         }},
        {QStringLiteral("arrow_right"),
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             p.drawPolygon(QPolygonF({{10, 7}, {15, 12}, {10, 17}}));
         }},
        {QStringLiteral("calendar_month"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(4, 5, 16, 15), 2, 2);
             p.drawLine(QPointF(4, 10), QPointF(20, 10));
             p.drawLine(QPointF(8, 3), QPointF(8, 6));
             p.drawLine(QPointF(16, 3), QPointF(16, 6));
             fill(p, c);
             for (double x : {8.0, 12.0, 16.0}) {
                 for (double y : {13.5, 17.0}) p.drawEllipse(QPointF(x, y), 1, 1);
             }
         }},
        {QStringLiteral("view_day"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(4, 5), QPointF(20, 5));
             p.drawRoundedRect(QRectF(4, 8.5, 16, 7), 1.5, 1.5);
             p.drawLine(QPointF(4, 19), QPointF(20, 19));
         }},
        {QStringLiteral("keyboard_hide"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(3, 3, 18, 12), 2, 2);
             p.drawLine(QPointF(8, 11.5), QPointF(16, 11.5));
             fill(p, c);
             for (double x : {7.0, 10.33, 13.67, 17.0}) p.drawEllipse(QPointF(x, 7.5), 1, 1);
             outline(p, c);
             p.drawPolyline(QPolygonF({{9, 18}, {12, 21}, {15, 18}}));
         }},
        // Wearable and phone device types.
        {QStringLiteral("circle_outlined"), [](QPainter& p, const QColor& c) { circle(p, c); }},
        {QStringLiteral("watch_outlined"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawEllipse(QRectF(6, 6, 12, 12));
             p.drawLine(QPointF(9, 6), QPointF(10, 2));
             p.drawLine(QPointF(15, 6), QPointF(14, 2));
             p.drawLine(QPointF(9, 18), QPointF(10, 22));
             p.drawLine(QPointF(15, 18), QPointF(14, 22));
             p.drawPolyline(QPolygonF({{12, 9}, {12, 12}, {14, 13.5}}));
         }},
        {QStringLiteral("looks"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawArc(QRectF(2, 7, 20, 20), 0, 180 * 16);
             p.drawArc(QRectF(6, 11, 12, 12), 0, 180 * 16);
         }},
        {QStringLiteral("phone_iphone"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(6.5, 2, 11, 20), 2, 2);
             p.drawLine(QPointF(10.5, 19), QPointF(13.5, 19));
         }},
        {QStringLiteral("android"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             QPainterPath head;
             head.moveTo(4, 17);
             head.arcTo(QRectF(4, 7, 16, 20), 180, -180);
             head.closeSubpath();
             p.drawPath(head);
             p.drawLine(QPointF(7, 7), QPointF(5.5, 4.5));
             p.drawLine(QPointF(17, 7), QPointF(18.5, 4.5));
             fill(p, c);
             p.drawEllipse(QPointF(9, 12.5), 1.1, 1.1);
             p.drawEllipse(QPointF(15, 12.5), 1.1, 1.1);
         }},
        {QStringLiteral("device_unknown"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(6.5, 2, 11, 20), 2, 2);
             QPainterPath mark;
             mark.moveTo(10, 9.5);
             mark.arcTo(QRectF(10, 7, 4, 4), 180, -270);
             mark.lineTo(12, 13.5);
             p.drawPath(mark);
             fill(p, c);
             p.drawEllipse(QPointF(12, 16.5), 0.9, 0.9);
         }},
        {QStringLiteral("bluetooth"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{7, 7}, {17, 16.5}, {12, 21}, {12, 3}, {17, 7.5}, {7, 17}}));
         }},
        {QStringLiteral("link"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(2, 7.5, 10, 9), 4.5, 4.5);
             p.drawRoundedRect(QRectF(12, 7.5, 10, 9), 4.5, 4.5);
             p.drawLine(QPointF(8, 12), QPointF(16, 12));
         }},
        {QStringLiteral("new_label_outlined"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{11, 19}, {4, 19}, {4, 5}, {16, 5}, {21, 12}, {19, 15}}));
             p.drawLine(QPointF(17, 16), QPointF(17, 22));
             p.drawLine(QPointF(14, 19), QPointF(20, 19));
         }},
        {QStringLiteral("bluetooth_connected"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{7, 7}, {17, 16.5}, {12, 21}, {12, 3}, {17, 7.5}, {7, 17}}));
             fill(p, c);
             p.drawEllipse(QPointF(4, 12), 1.3, 1.3);
             p.drawEllipse(QPointF(20, 12), 1.3, 1.3);
         }},
        {QStringLiteral("bluetooth_disabled"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{7, 7}, {17, 16.5}, {12, 21}, {12, 3}, {17, 7.5}, {7, 17}}));
             p.drawLine(QPointF(3, 3), QPointF(21, 21));
         }},
        // The scenario screens' component glyphs.
        {QStringLiteral("dashboard_outlined"),
         [](QPainter& p, const QColor& c) {
             outline(p, c, 1.8);
             p.drawRect(QRectF(3.5, 3.5, 7, 9));
             p.drawRect(QRectF(13.5, 3.5, 7, 5));
             p.drawRect(QRectF(13.5, 11.5, 7, 9));
             p.drawRect(QRectF(3.5, 15.5, 7, 5));
         }},
        {QStringLiteral("list"),
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             for (double y : {7.0, 12.0, 17.0}) p.drawRect(QRectF(3.5, y - 1.2, 2.4, 2.4));
             lines(p, c, {7, 12, 17}, 9, 20);
         }},
        {QStringLiteral("format_list_bulleted"),
         [](QPainter& p, const QColor& c) {
             fill(p, c);
             for (double y : {6.0, 12.0, 18.0}) p.drawEllipse(QPointF(5, y), 1.6, 1.6);
             lines(p, c, {6, 12, 18}, 10, 20);
         }},
        {QStringLiteral("sell"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF({{3, 12}, {12, 3}, {21, 3}, {21, 12}, {12, 21}}));
             fill(p, c);
             p.drawEllipse(QPointF(16.5, 7.5), 1.5, 1.5);
         }},
        {QStringLiteral("trending_up"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{3, 17}, {9, 11}, {13, 15}, {21, 7}}));
             p.drawPolyline(QPolygonF({{15, 7}, {21, 7}, {21, 13}}));
         }},
        {QStringLiteral("image_search"),
         [](QPainter& p, const QColor& c) {
             outline(p, c, 1.8);
             p.drawPolyline(QPolygonF({{11, 20}, {3, 20}, {3, 4}, {19, 4}, {19, 10}}));
             p.drawPolyline(QPolygonF({{5, 17}, {8.5, 12.5}, {11, 15}}));
             p.drawEllipse(QPointF(15.5, 15.5), 3, 3);
             p.drawLine(QPointF(17.7, 17.7), QPointF(21, 21));
         }},
        {QStringLiteral("upload"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(12, 16), QPointF(12, 4));
             p.drawPolyline(QPolygonF({{7, 9}, {12, 4}, {17, 9}}));
             p.drawLine(QPointF(5, 20), QPointF(19, 20));
         }},
        {QStringLiteral("upload_file"),
         [](QPainter& p, const QColor& c) {
             page(p, c);
             p.setPen(stroke(c, 1.6));
             p.drawLine(QPointF(12.5, 18), QPointF(12.5, 11.5));
             p.drawPolyline(QPolygonF({{9.5, 14.5}, {12.5, 11.5}, {15.5, 14.5}}));
         }},
        {QStringLiteral("broken_image"),
         [](QPainter& p, const QColor& c) {
             outline(p, c, 1.8);
             p.drawPolyline(QPolygonF(
                 {{21, 10}, {21, 3}, {3, 3}, {3, 12}, {7, 9}, {11, 13}, {15, 9}, {21, 13}}));
             p.drawPolyline(QPolygonF(
                 {{3, 16}, {7, 13}, {11, 17}, {15, 13}, {21, 17}, {21, 21}, {3, 21}, {3, 16}}));
         }},
        {QStringLiteral("view_stream"),
         [](QPainter& p, const QColor& c) {
             outline(p, c, 1.8);
             p.drawRoundedRect(QRectF(3.5, 4.5, 17, 6), 1.5, 1.5);
             p.drawRoundedRect(QRectF(3.5, 13.5, 17, 6), 1.5, 1.5);
         }},
        {QStringLiteral("expand_circle_down"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             p.drawPolyline(QPolygonF({{8, 10.5}, {12, 14.5}, {16, 10.5}}));
         }},
        // The assessment solution screens: scenes, tool types, states and actions.
        {QStringLiteral("hospital"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
             p.drawLine(QPointF(12, 7), QPointF(12, 13));
             p.drawLine(QPointF(9, 10), QPointF(15, 10));
             p.drawPolyline(QPolygonF({{10, 21}, {10, 17}, {14, 17}, {14, 21}}));
         }},
        {QStringLiteral("school"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF({{2, 9}, {12, 4}, {22, 9}, {12, 14}}));
             p.drawPolyline(QPolygonF({{6, 11}, {6, 16}, {12, 19}, {18, 16}, {18, 11}}));
             p.drawLine(QPointF(22, 9), QPointF(22, 15));
         }},
        {QStringLiteral("fitness_center"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(9, 12), QPointF(15, 12));
             p.drawRect(QRectF(6, 7, 3, 10));
             p.drawRect(QRectF(15, 7, 3, 10));
             p.drawLine(QPointF(3, 10), QPointF(3, 14));
             p.drawLine(QPointF(21, 10), QPointF(21, 14));
         }},
        {QStringLiteral("extension"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             QPainterPath piece;
             piece.addRect(QRectF(4, 8, 12, 12));
             piece.addEllipse(QPointF(10, 7), 2.5, 2.5);
             piece.addEllipse(QPointF(17, 14), 2.5, 2.5);
             p.drawPath(piece.simplified());
         }},
        {QStringLiteral("cloud_off"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             QPainterPath cloud;
             cloud.addEllipse(QRectF(3, 11, 8, 8));
             cloud.addEllipse(QRectF(7, 5, 11, 11));
             cloud.addEllipse(QRectF(13, 10, 8, 9));
             cloud.addRect(QRectF(7, 14, 10, 5));
             p.drawPath(cloud.simplified());
             p.drawLine(QPointF(3, 3), QPointF(21, 21));
         }},
        {QStringLiteral("filter_off"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF({{3, 5}, {21, 5}, {14, 13}, {14, 20}, {10, 18}, {10, 13}}));
             p.drawLine(QPointF(3, 3), QPointF(21, 21));
         }},
        {QStringLiteral("send"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF({{3, 4}, {21, 12}, {3, 20}, {6, 12}}));
             p.drawLine(QPointF(6, 12), QPointF(13, 12));
         }},
        {QStringLiteral("rule_folder"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolygon(QPolygonF({{3, 5}, {9, 5}, {11, 7}, {21, 7}, {21, 19}, {3, 19}}));
             p.drawPolyline(QPolygonF({{8, 13}, {10.5, 15.5}, {15, 11}}));
         }},
        {QStringLiteral("do_not_disturb"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             p.drawLine(QPointF(7, 12), QPointF(17, 12));
         }},
        {QStringLiteral("key"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawEllipse(QPointF(7.5, 12), 4, 4);
             p.drawPolyline(QPolygonF({{11.5, 12}, {21, 12}, {21, 15}}));
             p.drawLine(QPointF(17.5, 12), QPointF(17.5, 15));
         }},
        {QStringLiteral("schedule"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             p.drawPolyline(QPolygonF({{12, 7}, {12, 12}, {15.5, 14}}));
         }},
        {QStringLiteral("block"),
         [](QPainter& p, const QColor& c) {
             circle(p, c);
             p.drawLine(QPointF(5.6, 5.6), QPointF(18.4, 18.4));
         }},
        // The file preview's type icons.
        {QStringLiteral("code"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{8, 7}, {3, 12}, {8, 17}}));
             p.drawPolyline(QPolygonF({{16, 7}, {21, 12}, {16, 17}}));
         }},
        {QStringLiteral("palette"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             QPainterPath path;
             path.moveTo(12, 3);
             path.cubicTo(17, 3, 21, 6.6, 21, 11);
             path.cubicTo(21, 14, 18.5, 15.5, 16, 15.5);
             path.cubicTo(14, 15.5, 13.5, 17.5, 14.5, 19);
             path.cubicTo(15.2, 20.3, 14, 21, 12, 21);
             path.cubicTo(7, 21, 3, 17, 3, 12);
             path.cubicTo(3, 7, 7, 3, 12, 3);
             p.drawPath(path);
             fill(p, c);
             for (const QPointF& dot :
                  {QPointF(7.5, 11), QPointF(10, 7), QPointF(14.5, 7), QPointF(17, 10.5)}) {
                 p.drawEllipse(dot, 1.4, 1.4);
             }
         }},
        {QStringLiteral("data_object"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(
                 QPolygonF({{8, 4}, {6, 4}, {6, 10}, {4, 12}, {6, 14}, {6, 20}, {8, 20}}));
             p.drawPolyline(
                 QPolygonF({{16, 4}, {18, 4}, {18, 10}, {20, 12}, {18, 14}, {18, 20}, {16, 20}}));
         }},
        {QStringLiteral("verified_user"),
         [](QPainter& p, const QColor& c) {
             shield(p, c);
             p.drawPolyline(QPolygonF({QPointF(8.6, 11.8), QPointF(11, 14.2), QPointF(15.6, 9.4)}));
         }},
        {QStringLiteral("gpp_bad"),
         [](QPainter& p, const QColor& c) {
             shield(p, c);
             p.drawLine(QPointF(9.4, 9.2), QPointF(14.6, 14.4));
             p.drawLine(QPointF(14.6, 9.2), QPointF(9.4, 14.4));
         }},
        {QStringLiteral("timeline"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawPolyline(QPolygonF({{3, 17}, {9, 11}, {14, 15}, {21, 7}}));
             fill(p, c);
             for (const QPointF& dot :
                  {QPointF(3, 17), QPointF(9, 11), QPointF(14, 15), QPointF(21, 7)}) {
                 p.drawEllipse(dot, 1.8, 1.8);
             }
         }},
        {QStringLiteral("gavel"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             // The head across, the handle down to the right, the block below.
             p.drawPolygon(QPolygonF({{5.5, 8.5}, {10.5, 3.5}, {14.5, 7.5}, {9.5, 12.5}}));
             p.drawLine(QPointF(12, 10), QPointF(20, 18));
             p.drawLine(QPointF(3, 21), QPointF(13, 21));
         }},
        // The skill hub's category tiles (quintarel/widgets/hub).
        {QStringLiteral("bar_chart"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             p.drawLine(QPointF(6, 20), QPointF(6, 11));
             p.drawLine(QPointF(12, 20), QPointF(12, 4));
             p.drawLine(QPointF(18, 20), QPointF(18, 14));
         }},
        {QStringLiteral("grid_view"),
         [](QPainter& p, const QColor& c) {
             outline(p, c);
             for (const QPointF& corner :
                  {QPointF(4, 4), QPointF(13, 4), QPointF(4, 13), QPointF(13, 13)}) {
                 p.drawRect(QRectF(corner, QSizeF(7, 7)));
             }
         }},
    };
    for (int bars : {0, 1, 3, 4, 5, 6}) {
        painters.insert(QStringLiteral("battery_%1_bar").arg(bars),
                        [bars](QPainter& p, const QColor& c) { battery(p, c, bars); });
    }
    painters.insert(QStringLiteral("battery_full"),
                    [](QPainter& p, const QColor& c) { battery(p, c, 7); });
    // The article glyph is drawn as an outline already; screens that name the outlined form get it.
    painters.insert(QStringLiteral("article_outlined"), painters.value(QStringLiteral("article")));
    return painters;
}

}  // namespace framework
