#include "client/features/common/paged_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A screen of a search field, a grid of cards with a button each, and the paginator, as the
// subject pickers lay them out.
TEST(PagedGridTest, TabGoesThroughTheCardsBeforeThePaginator) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* search = new QPushButton(QStringLiteral("search"), &window);
    search->setObjectName(QStringLiteral("search"));
    auto* body = new QStackedWidget(&window);
    body->addWidget(new QWidget);
    auto* cards = new QWidget;
    auto* grid = new framework::MasonryGrid(150, 10, cards);
    body->addWidget(cards);
    auto* paginator =
        new framework::Paginator(framework::Paginator::Style::NumberedButtons, &window);
    column->addWidget(search);
    column->addWidget(body);
    column->addWidget(paginator);
    window.resize(500, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    framework::PageResult<int> page;
    page.page = {.size = 3, .total = 6, .current = 1};
    // Twice: the second page's cards are made after the paginator, as each new page's are.
    for (int round = 0; round < 2; ++round) {
        page.result = QList<int>{10 * round + 1, 10 * round + 2, 10 * round + 3};
        client::showPagedGrid<int>(page, grid, paginator, body, [&](qsizetype i) {
            auto* button = new QPushButton(QStringLiteral("open"));
            button->setObjectName(QString::number((*page.result)[i]));
            return button;
        });
        QCoreApplication::processEvents();  // a layout shows what it is given on the next turn
        search->setFocus(Qt::TabFocusReason);
        QStringList order;
        for (int step = 0; step < 4; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        const QStringList expected{QString::number(10 * round + 1), QString::number(10 * round + 2),
                                   QString::number(10 * round + 3)};
        EXPECT_EQ(order.mid(0, 3), expected) << round;
        EXPECT_TRUE(paginator->isAncestorOf(QApplication::focusWidget())) << round;
    }
}

}  // namespace
