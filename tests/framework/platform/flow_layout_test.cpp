#include "framework/platform/flow_layout.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <optional>

#include "framework/platform/timeline_tile.h"
#include "support/print_to.h"

namespace {

QWidget* fixedBox(QWidget* parent, int width, int height) {
    auto* box = new QWidget(parent);
    box->setFixedSize(width, height);
    return box;
}

TEST(FlowLayoutTest, RunsStartLeftAtTheTopByDefaultAndCentreWhenAsked) {
    const struct {
        const char* name;
        std::optional<Qt::Alignment> alignment;
        QPoint a, b, c;
    } cases[] = {
        {"default", std::nullopt, {0, 0}, {70, 0}, {0, 45}},
        {"centred", Qt::AlignHCenter | Qt::AlignVCenter, {10, 10}, {80, 0}, {45, 45}},
        {"left only", Qt::AlignLeft, {0, 10}, {70, 0}, {0, 45}},
    };
    for (const auto& c : cases) {
        QWidget host;
        auto* flow = new framework::FlowLayout(10, 5, &host);
        flow->setContentsMargins(0, 0, 0, 0);
        if (c.alignment) flow->setRunAlignment(*c.alignment);
        QWidget* a = fixedBox(&host, 60, 20);
        QWidget* b = fixedBox(&host, 60, 40);
        QWidget* third = fixedBox(&host, 60, 20);
        for (QWidget* w : {a, b, third}) flow->addWidget(w);
        flow->setGeometry(QRect(0, 0, 150, flow->heightForWidth(150)));
        // Two fit on the first run (60 + 10 + 60), the third wraps.
        EXPECT_EQ(flow->heightForWidth(150), 40 + 5 + 20) << c.name;
        EXPECT_EQ(a->pos(), c.a) << c.name;
        EXPECT_EQ(b->pos(), c.b) << c.name;
        EXPECT_EQ(third->pos(), c.c) << c.name;
    }
}

TEST(FlowLayoutTest, ItsContentsMarginsStandAroundTheRuns) {
    QWidget host;
    auto* flow = new framework::FlowLayout(10, 5, &host);
    flow->setContentsMargins(12, 8, 16, 4);
    QWidget* a = fixedBox(&host, 60, 20);
    QWidget* b = fixedBox(&host, 60, 20);
    for (QWidget* w : {a, b}) flow->addWidget(w);
    // 150 less the side margins leaves 122: one box a run.
    EXPECT_EQ(flow->heightForWidth(150), 8 + 20 + 5 + 20 + 4);
    flow->setGeometry(QRect(0, 0, 150, flow->heightForWidth(150)));
    EXPECT_EQ(a->pos(), QPoint(12, 8));
    EXPECT_EQ(b->pos(), QPoint(12, 33));
    EXPECT_EQ(flow->sizeHint(), QSize(12 + 130 + 16, 8 + 20 + 4));
}

TEST(FlowLayoutTest, AnItemWiderThanTheRunWrapsInsideItself) {
    QWidget host;
    auto* flow = new framework::FlowLayout(8, 8, &host);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* label = new QLabel(QString(80, QChar(u'字')), &host);
    label->setWordWrap(true);
    flow->addWidget(label);
    const int height = flow->heightForWidth(200);
    flow->setGeometry(QRect(0, 0, 200, height));
    EXPECT_EQ(label->width(), 200);
    EXPECT_EQ(label->height(), label->heightForWidth(200));
    EXPECT_GT(height, label->fontMetrics().lineSpacing() * 3);
}

TEST(TimelineTileTest, FirstAndLastTilesLeaveOutTheirOuterLine) {
    const struct {
        bool first, last;
        bool lineAbove, lineBelow;
    } cases[] = {{false, false, true, true},
                 {true, false, false, true},
                 {false, true, true, false},
                 {true, true, false, false}};
    for (const auto& c : cases) {
        framework::TimelineTileOptions options;
        options.isFirst = c.first;
        options.isLast = c.last;
        options.lineColor = Qt::red;
        options.indicatorSize = 10;
        framework::TimelineTile tile(nullptr, options);
        tile.resize(200, 100);
        const QImage image = tile.grab().toImage();
        const QPoint centre = tile.indicatorCentre().toPoint();
        EXPECT_EQ(image.pixelColor(centre.x(), 2) == QColor(Qt::red), c.lineAbove);
        EXPECT_EQ(image.pixelColor(centre.x(), 97) == QColor(Qt::red), c.lineBelow);
    }
}

}  // namespace
