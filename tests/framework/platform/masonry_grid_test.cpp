#include "framework/platform/masonry_grid.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include "support/print_to.h"

namespace {

QWidget* box(QWidget* parent, int height) {
    auto* w = new QWidget(parent);
    w->setFixedHeight(height);
    return w;
}

TEST(MasonryGridTest, TakesTheFewestColumnsNoWiderThanTheMaximum) {
    framework::MasonryGrid grid(200, 10);
    const struct {
        int width;
        int columns;
    } cases[] = {{0, 1}, {150, 1}, {200, 1}, {201, 2}, {410, 2}, {411, 3}, {620, 3}, {621, 4}};
    for (const auto& c : cases) EXPECT_EQ(grid.columnCount(c.width), c.columns) << c.width;
}

TEST(MasonryGridTest, PutsEachItemUnderTheShortestColumnAndReflowsOnResize) {
    QWidget host;
    auto* grid = new framework::MasonryGrid(200, 10, &host);
    QWidget* a = box(&host, 100);
    QWidget* b = box(&host, 50);
    QWidget* c = box(&host, 30);
    QWidget* d = box(&host, 30);
    for (QWidget* w : {a, b, c, d}) grid->addWidget(w);

    grid->setGeometry(QRect(0, 0, 410, 400));
    EXPECT_EQ(a->geometry(), QRect(0, 0, 200, 100));
    EXPECT_EQ(b->geometry(), QRect(210, 0, 200, 50));
    EXPECT_EQ(c->geometry(), QRect(210, 60, 200, 30));
    EXPECT_EQ(d->geometry(), QRect(210, 100, 200, 30)) << "90 + 10 is still shorter than 100";
    EXPECT_EQ(grid->heightForWidth(410), 130);

    grid->setGeometry(QRect(0, 0, 620, 400));
    EXPECT_EQ(c->geometry(), QRect(420, 0, 200, 30));
    EXPECT_EQ(d->geometry(), QRect(420, 40, 200, 30)) << "the third column was the shortest";
    EXPECT_EQ(grid->heightForWidth(620), 100);
}

TEST(MasonryGridTest, WrappingItemsTakeTheirHeightForTheColumnWidth) {
    QWidget host;
    auto* grid = new framework::MasonryGrid(120, 0, &host);
    auto* label =
        new QLabel(QString(200, u'x').replace(QRegularExpression("(x{9})"), "\\1 "), &host);
    label->setWordWrap(true);
    grid->addWidget(label);
    grid->setGeometry(QRect(0, 0, 100, 1000));
    EXPECT_EQ(label->width(), 100);
    EXPECT_EQ(label->height(), label->heightForWidth(100));
    EXPECT_GT(label->height(), label->fontMetrics().height() * 3) << "many wrapped lines";
    EXPECT_EQ(grid->heightForWidth(100), label->heightForWidth(100));
}

}  // namespace
