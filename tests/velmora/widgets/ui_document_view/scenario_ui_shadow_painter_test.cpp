#include "velmora/widgets/ui_document_view/scenario_ui_shadow_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "support/print_to.h"

namespace {

using velmora::ScenarioUiShadow;
using velmora::ScenarioUiShadowPainter;

QImage paintedShadow(const QList<ScenarioUiShadow>& shadows, const QRectF& card, qreal dpr) {
    QImage image(QSize(320, 240) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ScenarioUiShadowPainter::paint(painter, card, 16, shadows);
    return image;
}

int alphaAt(const QImage& image, qreal x, qreal y) {
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(int(x * dpr), int(y * dpr)).alpha();
}

// The card's shadow falls below it (the offset), fades out within the blur, is the same left and
// right, and looks the same at either pixel ratio.
TEST(ScenarioUiShadowPainterTest, TheShadowFallsBelowTheCardAndFadesWithinItsBlur) {
    const QList<ScenarioUiShadow> shadows{{QColor(0, 0, 0, 160), QPointF(0, 12), 30}};
    const QRectF card(60, 50, 200, 120);
    EXPECT_EQ(ScenarioUiShadowPainter::extent(shadows), QMarginsF(30, 18, 30, 42));
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage image = paintedShadow(shadows, card, dpr);
        EXPECT_GT(alphaAt(image, 160, card.bottom() + 10), alphaAt(image, 160, card.top() - 10));
        EXPECT_GT(alphaAt(image, 160, card.bottom() + 10), 20);
        EXPECT_EQ(alphaAt(image, 160, card.bottom() + 12 + 31), 0) << "past the blur";
        EXPECT_EQ(alphaAt(image, 2, 2), 0);
        // Pixels whose centres lie 7.5 outside the left and the right edge.
        EXPECT_NEAR(alphaAt(image, card.left() - 8, 110), alphaAt(image, card.right() + 7, 110), 2);
        EXPECT_GT(alphaAt(image, 160, 110), 100) << "under the card the shadow is solid";
        EXPECT_LE(alphaAt(image, 160, 110), 160);
    }
    EXPECT_EQ(
        paintedShadow({{QColor(0, 0, 0, 0), QPointF(0, 3), 8}}, card, 1.0).pixelColor(160, 110),
        QColor(Qt::transparent))
        << "a clear shadow paints nothing";
}

}  // namespace
