#include "widgets/markdown/markdown_render_boxes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstring>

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
        widgets::beginRoundedPanel(painter, rect, 18, QColor(0xf6, 0xf1, 0xe9), clip);
    }
    painter.fillRect(QRectF(rect.topLeft(), QSizeF(rect.width(), 40.3)), QColor(0xe6, 0xdc, 0xcc));
    painter.restore();
    if (reference) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);
    } else {
        // The whole border, as the panel before a strip's cut drew it.
        widgets::strokeRoundedPanel(painter, rect, 18, border);
    }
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

struct RoundedPanelCase {
    QRectF rect;
    qreal dpr;
    QColor fill, border;
    bool stripe;  // a translucent last row filled across the panel, as a table's
};

// The panel as the code panel and the table paint it: the fill, clipped to the shape only where
// the header or a stripe is drawn, then the border. A strip below the header draws it unclipped.
void paintPanelSteps(QPainter& painter, const RoundedPanelCase& c, const QRectF& clip) {
    const QRectF header(c.rect.topLeft(), QSizeF(c.rect.width(), 40.3));
    const QRectF stripe(c.rect.left(), c.rect.bottom() - 47.6, c.rect.width(), 47.6);
    painter.save();
    if (!clip.isEmpty()) painter.setClipRect(clip);
    painter.save();
    if (clip.isEmpty() || header.intersects(clip) || (c.stripe && stripe.intersects(clip))) {
        widgets::beginRoundedPanel(painter, c.rect, 18, c.fill, clip);
        painter.fillRect(header, QColor(0xe6, 0xdc, 0xcc));
        if (c.stripe) painter.fillRect(stripe, QColor(255, 255, 255, 5));
    } else {
        widgets::fillRoundedPanel(painter, c.rect, 18, c.fill, clip);
    }
    painter.restore();
    widgets::strokeRoundedPanel(painter, c.rect, 18, c.border, clip);
    painter.restore();
}

// The picture a case paints in, in logical pixels: the panel and 4 more.
QSize panelPictureSize(const RoundedPanelCase& c) {
    return {int(c.rect.right()) + 4, int(c.rect.bottom()) + 4};
}

// The case's panel painted on white within `clip` (empty: whole), at its device pixel ratio.
QImage paintedPanel(const RoundedPanelCase& c, const QRectF& clip) {
    const QSize size = panelPictureSize(c);
    QImage image(QSize(std::ceil(size.width() * c.dpr), std::ceil(size.height() * c.dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPanelSteps(painter, c, clip);
    return image;
}

// Panels at 1x and 2x, with translucent borders and fills, narrower or shorter than two radii.
std::vector<RoundedPanelCase> roundedPanelCases() {
    const QColor light(0xf6, 0xf1, 0xe9);
    const QColor lightBorder(0xc8, 0xbb, 0xa8);
    const QColor glass(255, 255, 255, 20);
    return {
        {QRectF(0, 0, 300, 260), 1, light, lightBorder, false},
        {QRectF(3, 12.6, 217.5, 231.2), 1, light, glass, true},
        {QRectF(3, 12.6, 217.5, 231.2), 2, light, glass, true},
        {QRectF(0, 0.5, 250, 190.3), 2, QColor(0x20, 0x20, 0x26), glass, true},
        {QRectF(1, 2, 200, 150), 1, QColor(40, 90, 200, 120), glass, false},
        {QRectF(0, 0, 30, 160), 1, light, glass, true},     // narrower than two radii
        {QRectF(0, 0.4, 240, 33), 2, light, glass, false},  // shorter than two radii
    };
}

// Every strip, one row to a panel's height, wherever it cuts the corners, the header, the sides
// and a last stripe, shows exactly the pixels of the whole panel there: at 2x, with translucent
// borders and fills, and for panels narrower or shorter than two radii.
TEST(MarkdownRenderBoxesTest, EveryStripOfARoundedPanelShowsExactlyTheWholePanelsPixels) {
    const std::vector<RoundedPanelCase> cases = roundedPanelCases();
    for (const RoundedPanelCase& c : cases) {
        const QSize size = panelPictureSize(c);
        const auto paint = [&](const QRectF& clip) { return paintedPanel(c, clip); };
        const QImage whole = paint({});
        for (const int height : {1, 7, 40, int(c.rect.height())}) {
            for (int top = -2; top < size.height(); ++top) {
                const QImage part = paint(QRectF(0, top, size.width(), height));
                int wrong = 0;
                for (int y = std::max(int(top * c.dpr), 0);
                     y < std::min(int((top + height) * c.dpr), whole.height()); ++y)
                    wrong += std::memcmp(whole.constScanLine(y), part.constScanLine(y),
                                         size_t(whole.bytesPerLine())) != 0;
                ASSERT_EQ(wrong, 0)
                    << "strip " << top << "+" << height << " of panel " << c.rect.top() << "+"
                    << c.rect.height() << " at " << c.dpr << "x, border alpha " << c.border.alpha();
            }
        }
    }
}

// A paint within a box inside the panel's shape, as a streamed code line repaints its own rows,
// shows exactly the whole panel's pixels there: along the sides, the header and the stripe and
// in the corners' arcs, also at 1.5x, where the box's edges cut device pixels. (A box that
// reaches the edge is painted as a strip is, exact only across the panel's whole width.)
TEST(MarkdownRenderBoxesTest, EveryBoxOfARoundedPanelShowsExactlyTheWholePanelsPixels) {
    std::vector<RoundedPanelCase> cases = roundedPanelCases();
    cases.push_back(
        {QRectF(3, 12.6, 217.5, 231.2), 1.5, QColor(40, 90, 200, 120), QColor(0, 0, 0, 90), true});
    for (const RoundedPanelCase& c : cases) {
        const QSize size = panelPictureSize(c);
        const auto paint = [&](const QRectF& clip) { return paintedPanel(c, clip); };
        const QImage whole = paint({});
        int inside = 0;
        for (const QSize box : {QSize(40, 12), QSize(150, 31)}) {
            for (int top = -2; top < size.height(); top += 5) {
                for (int left = -2; left < size.width(); left += 11) {
                    const QRect clip(QPoint(left, top), box);
                    if (!widgets::insideRoundedPanel(c.rect, 18, clip)) continue;
                    ++inside;
                    const QImage part = paint(clip);
                    const int x0 = std::max(int(std::ceil(clip.left() * c.dpr)), 0);
                    const int x1 = std::min(int((clip.right() + 1) * c.dpr), whole.width());
                    int wrong = 0;
                    for (int y = std::max(int(std::ceil(top * c.dpr)), 0);
                         y < std::min(int((top + box.height()) * c.dpr), whole.height()); ++y)
                        for (int x = x0; x < x1; ++x)
                            wrong += whole.pixel(x, y) != part.pixel(x, y);
                    ASSERT_EQ(wrong, 0) << "box " << left << "," << top << " " << box.width() << "x"
                                        << box.height() << " of panel " << c.rect.top() << "+"
                                        << c.rect.height() << " at " << c.dpr << "x";
                }
            }
        }
    }
}

// A box reported inside the panel paints the same pixels with the clip to its shape as without
// it; one that reaches the outline's antialiased edge or a corner's arc is not reported inside.
TEST(MarkdownRenderBoxesTest, ABoxInsideAPanelPaintsAlikeWithOrWithoutTheClipToItsShape) {
    const QRectF panel(0, 0.4, 300, 200.5);
    struct Case {
        QRectF box;
        bool inside;
    };
    const Case cases[] = {
        {QRectF(20, 20, 260, 160), true},
        {QRectF(3, 30, 40, 100), true},     // along the side, clear of its edge
        {QRectF(0.5, 30, 40, 100), false},  // on the side's edge
        {QRectF(30, 188, 240, 9), true},    // along the bottom
        {QRectF(30, 195, 240, 6), false},   // across the bottom edge
        {QRectF(9, 9, 20, 20), true},       // well inside the top left corner's arc
        {QRectF(1.5, 1.5, 10, 10), false},  // in the corner, outside the arc
        {QRectF(280, 182, 17, 17), false},  // the bottom right corner
        {QRectF(-10, 50, 20, 20), false},   // outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widgets::insideRoundedPanel(panel, 18, c.box), c.inside)
            << c.box.x() << "," << c.box.y();
        const auto paint = [&](bool clipped) {
            return paintedWith({310, 210}, [&](QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing);
                if (clipped) widgets::clipToRoundedPanel(p, panel, 18);
                p.fillRect(c.box, QColor(20, 60, 160, 150));
            });
        };
        EXPECT_EQ(paint(true) == paint(false), c.inside) << c.box.x() << "," << c.box.y();
    }
    EXPECT_FALSE(widgets::insideRoundedPanel(QRectF(0, 0, 30, 200), 18, QRectF(10, 50, 10, 10)));
}

}  // namespace
