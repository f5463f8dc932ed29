#include "widgets/markdown/markdown_render_boxes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "framework/theme/app_theme.h"
#include "support/print_to.h"

namespace {

using widgets::imageBoxSize;

// How many pixels of `image` differ from white.
int painted(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) != Qt::white;
    return count;
}

QImage paintedWith(QSize size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    return image;
}

TEST(MarkdownRenderBoxesTest, ARuleWithoutRoomPaintsNothingButKeepsItsInsetHeight) {
    const QMarginsF insets(20, 3, 20, 5);
    EXPECT_EQ(widgets::dividerHeight(0, insets), 8);
    EXPECT_EQ(widgets::dividerHeight(2, insets), 10);
    const auto rule = [&](qreal width, qreal thickness) {
        return painted(paintedWith({100, 20}, [&](QPainter& p) {
            widgets::paintDivider(p, QRectF(0, 0, width, 10), Qt::black, thickness, insets);
        }));
    };
    EXPECT_EQ(rule(100, 0), 0);
    EXPECT_EQ(rule(40, 1), 0);
    EXPECT_EQ(rule(100, 1), 60);
}

TEST(MarkdownRenderBoxesTest, ImageBoxesFollowTheGivenSizesThenThePicture) {
    struct Case {
        std::optional<int> width, height;
        std::optional<QSizeF> picture;
        QSizeF box;
    };
    const Case cases[] = {
        {{}, {}, {}, {300, 300}},    // a square as wide as the paragraph
        {300, 200, {}, {300, 200}},  // the alternative text's size
        {120, {}, {}, {120, 120}},   // one side given: a square of it
        {{}, 150, {}, {150, 150}},
        {{}, {}, QSizeF(64, 48), {64, 48}},    // loaded: its own size
        {{}, 10, QSizeF(64, 48), {64, 10}},    // stretched, not kept in aspect
        {{}, {}, QSizeF(900, 40), {300, 40}},  // never wider than the paragraph
        {500, {}, {}, {300, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageBoxSize(c.width, c.height, 300, c.picture), c.box)
            << c.box.width() << "x" << c.box.height();
}

TEST(MarkdownRenderBoxesTest, TheLoadingBarCoversItsProgressAndTheGlyphStaysSmall) {
    const QColor bar = framework::AppTheme::tokens().scheme.onSurfaceVariant;
    const auto reach = [&](double progress) {
        const QImage image = paintedWith({300, 300}, [&](QPainter& p) {
            widgets::paintImageLoading(p, QRectF(0, 0, 300, 300), progress);
        });
        int covered = 0;
        for (int x = 0; x < 300; ++x) covered += image.pixelColor(x, 297) == bar;
        return covered;
    };
    EXPECT_NEAR(reach(0.5), 150, 2);
    EXPECT_NEAR(reach(1.0), 300, 2);
    EXPECT_EQ(reach(0), 0);
    // The glyph is at most 35 pixels, in the middle.
    const QImage error = paintedWith(
        {300, 300}, [](QPainter& p) { widgets::paintImageError(p, QRectF(0, 0, 300, 300)); });
    const QColor background = error.pixelColor(150, 20);
    for (int y = 1; y < 299; ++y)
        for (int x = 1; x < 299; ++x)
            if (error.pixelColor(x, y) != background) {
                EXPECT_LT(std::abs(x - 150), 19);
                EXPECT_LT(std::abs(y - 150), 19);
            }
}

// A panel as the code panel paints it: the rounded fill, a header filled inside its clip, then
// the border within the painter's own clip. `reference`: Qt's own rounded rectangle, whole.
void paintPanel(QPainter& painter, const QRectF& rect, const QRectF& clip, const QColor& border,
                bool reference) {
    painter.save();
    if (!clip.isEmpty()) painter.setClipRect(clip);
    painter.save();
    QPainterPath shape;
    if (reference) {
        painter.setRenderHint(QPainter::Antialiasing);
        shape.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        painter.fillPath(shape, QColor(0xf6, 0xf1, 0xe9));
        painter.setClipPath(shape, Qt::IntersectClip);
    } else {
        shape = widgets::beginRoundedPanel(painter, rect, 18, QColor(0xf6, 0xf1, 0xe9), clip);
    }
    painter.fillRect(QRectF(rect.topLeft(), QSizeF(rect.width(), 40.3)), QColor(0xe6, 0xdc, 0xcc));
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
    painter.restore();
}

// Whole, a panel looks as Qt's rounded rectangle does; painted in a strip, the strip shows
// exactly what the whole panel shows there, through the corners, the sides and the header; and a
// taller panel shows the same pixels down to its old bottom corners.
TEST(MarkdownRenderBoxesTest, ARoundedPanelInAStripOrGrownTallerKeepsTheWholePanelsPixels) {
    for (const QColor& border : {QColor(0xc8, 0xbb, 0xa8), QColor(255, 255, 255, 40)}) {
        for (const QRectF& rect : {QRectF(0, 0, 500, 400), QRectF(3, 12.6, 417.5, 261.2),
                                   QRectF(0, 27.2, 230, 101.6), QRectF(0, 0.4, 300, 37)}) {
            const QSize size(520, 460);
            const auto paint = [&](const QRectF& r, const QRectF& clip, bool reference) {
                return paintedWith(size,
                                   [&](QPainter& p) { paintPanel(p, r, clip, border, reference); });
            };
            const QImage whole = paint(rect, {}, false);
            EXPECT_EQ(whole, paint(rect, {}, true)) << rect.height();
            const int top = int(rect.top());
            const int bottom = int(rect.bottom());
            for (const QRect strip : {QRect(0, top + 100, 520, 40), QRect(0, top + 10, 520, 30),
                                      QRect(0, bottom - 30, 520, 60), QRect(0, bottom - 12, 520, 4),
                                      QRect(0, top + 30, 520, bottom - top - 60)}) {
                const QImage part = paint(rect, strip, false);
                int wrong = 0;
                for (int y = std::max(strip.top(), 0); y <= strip.bottom() && y < size.height();
                     ++y)
                    for (int x = 0; x < size.width(); ++x)
                        wrong += part.pixel(x, y) != whole.pixel(x, y);
                EXPECT_EQ(wrong, 0)
                    << "strip " << strip.y() << "+" << strip.height() << " of panel " << rect.top()
                    << "+" << rect.height() << ", border alpha " << border.alpha();
            }
            const QImage taller = paint(rect.adjusted(0, 0, 0, 37.3), {}, false);
            for (int y = 0; y < int(rect.bottom() - 18 - 2); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(taller.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
