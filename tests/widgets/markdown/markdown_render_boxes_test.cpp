#include "widgets/markdown/markdown_render_boxes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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

}  // namespace
