// The matrix page body: which items get a row and a navigation entry, the side navigation's
// visibility and scrolling, and how the navigation and the body's scrolling follow each other.
#include "chat/widgets/card/matrix/matrix_viewport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>

#include "chat/widgets/card/matrix/matrix_datepicker_widget.h"
#include "chat/widgets/card/matrix/matrix_input_widget.h"
#include "chat/widgets/card/matrix/matrix_quiz_radio_widget.h"
#include "chat/widgets/card/matrix/matrix_side_nav.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "framework/platform/masonry_grid.h"
#include "framework/theme/app_theme.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using chat::MatrixSideNav;
using chat::MatrixSlot;
using chat::MatrixViewport;
using framework::Json;
using testing_support::waitUntil;

// Free-input questions (201) with node ids from 100, except where `types` names another type;
// 999 is a type no control knows.
models::MatrixMessage matrixOf(const QList<int>& types, int layoutMode = 0) {
    Json items = Json::array();
    int id = 100;
    for (const int type : types) {
        Json node = {{"text", "q"}, {"nodeId", id++}, {"nodeType", type}};
        if (type == 204) {
            node["dateType"] = 2;
            node["showType"] = 1;
            node["key"] = "birthday";
        }
        items.push_back({{"text", QStringLiteral("问题%1").arg(id).toStdString()},
                         {"nodeType", type},
                         {"nodeData", node}});
    }
    models::MatrixMessage message;
    message.info = models::MatrixNodeData::fromJson({{"text", "矩阵"},
                                                     {"nodeId", 1},
                                                     {"nodeType", 223},
                                                     {"layoutMode", layoutMode},
                                                     {"items", items}});
    return message;
}

QList<int> inputs(int count) { return QList<int>(count, 201); }

TEST(MatrixViewportTest, TheSideNavigationNeedsFourQuestionsAListAndADesktop) {
    struct Case {
        QList<int> types;
        int layoutMode;
        bool desktop;
        bool shown;
    };
    const Case cases[] = {
        {inputs(3), 0, true, false},
        {inputs(4), 0, true, true},
        {inputs(4), 0, false, false},
        {inputs(6), 1, true, false},
        {{201, 999, 201, 201}, 0, true, false},  // three valid items
    };
    for (const Case& c : cases) {
        QList<MatrixSlot> answers;
        MatrixViewport view(matrixOf(c.types, c.layoutMode), &answers, {.isDesktop = c.desktop});
        EXPECT_EQ(view.showsSideNav(), c.shown) << c.types.size() << " " << c.layoutMode;
        EXPECT_EQ(view.sideNav() != nullptr, c.shown);
    }
}

TEST(MatrixViewportTest, UnknownItemsHaveNoRowNorEntryAndATapScrollsToTheRightRow) {
    QList<MatrixSlot> answers;
    MatrixViewport view(matrixOf({201, 999, 201, 204, 201, 201, 201, 201}), &answers, {});
    view.resize(700, 260);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.validItems(), QList<int>({0, 2, 3, 4, 5, 6, 7}));
    ASSERT_NE(view.sideNav(), nullptr);
    EXPECT_EQ(view.sideNav()->count(), 7);
    EXPECT_EQ(view.sideNav()->model()->index(0, 0).data().toString(), "第1题");
    EXPECT_EQ(view.questionList()->rowOf(1), nullptr);

    view.onNavItemTap(1);
    QWidget* row = view.questionList()->rowOf(2);
    ASSERT_NE(row, nullptr);
    QScrollBar* bar = view.bodyScroll()->verticalScrollBar();
    EXPECT_TRUE(waitUntil([&] { return bar->value() == row->y(); })) << bar->value();
    EXPECT_EQ(view.currentIndex(), 1);
    EXPECT_EQ(view.sideNav()->current(), 1);

    // The animated scroll passes other rows' tops; the tapped entry stays marked.
    view.onNavItemTap(5);
    QTest::qWait(120);
    EXPECT_EQ(view.currentIndex(), 5);
    EXPECT_EQ(view.sideNav()->current(), 5);

    // Past the lock, the body's scrolling picks the row closest to the top.
    QTest::qWait(450);
    bar->setValue(view.questionList()->rowOf(4)->y() - 10);
    EXPECT_EQ(view.findClosestItemIndex(), 3);
    EXPECT_EQ(view.currentIndex(), 3);

    view.onNavItemTap(40);  // beyond the items: only the mark moves
    EXPECT_EQ(view.currentIndex(), 40);
}

TEST(MatrixViewportTest, ANewMessageKeepsTheIndexOnlyWithTheSameNumberOfItems) {
    QList<MatrixSlot> answers;
    MatrixViewport view(matrixOf(inputs(5)), &answers, {});
    view.onNavItemTap(3);
    view.setMessage(matrixOf(inputs(5)));
    EXPECT_EQ(view.currentIndex(), 3);
    view.setMessage(matrixOf(inputs(6)));
    EXPECT_EQ(view.currentIndex(), 0);
}

// The card redrawn with recognised answers: a chosen date stays chosen, a filled input shows
// its new text.
TEST(MatrixViewportTest, TheSameQuestionsAgainKeepTheirControlsAndTakeChangedAnswers) {
    QList<MatrixSlot> answers = chat::CardRegistry::buildMatrixCategories(matrixOf({201, 204}));
    MatrixViewport view(matrixOf({201, 204}), &answers, {});
    auto* date = qobject_cast<chat::MatrixDatepickerWidget*>(view.questionList()->rowOf(1));
    ASSERT_NE(date, nullptr);
    date->applyPicked(QDateTime(QDate(2020, 1, 2), QTime(8, 0)));
    const chat::MatrixAnswerLookup lookup(&answers);
    ASSERT_EQ(lookup.category(101)->value, Json("2020-01-02"));
    lookup.category(100)->value = "王小明";

    view.setMessage(matrixOf({201, 204}));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.questionList()->rowOf(1), date);
    EXPECT_EQ(lookup.category(101)->value, Json("2020-01-02"));
    auto* input = qobject_cast<chat::MatrixInputWidget*>(view.questionList()->rowOf(0));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->text(), "王小明");
}

TEST(MatrixViewportTest, AnswersReachTheSlotOfTheirNode) {
    QList<MatrixSlot> answers = chat::CardRegistry::buildMatrixCategories(matrixOf({201, 204}));
    MatrixViewport view(matrixOf({201, 204}), &answers, {});
    const chat::MatrixAnswerLookup lookup(&answers);
    ASSERT_NE(lookup.category(101), nullptr);
    EXPECT_EQ(lookup.category(101)->key, "birthday");
    EXPECT_EQ(lookup.quiz(101), nullptr);
    EXPECT_EQ(lookup.category(7), nullptr);
}

TEST(MatrixViewportTest, TheGridHasColumnsNoWiderThanAThirdOfTheWindow) {
    QList<MatrixSlot> answers;
    MatrixViewport view(matrixOf(inputs(6), 1), &answers, {});
    auto* grid = view.findChild<framework::MasonryGrid*>("matrixGrid");
    ASSERT_NE(grid, nullptr);
    const int window = QGuiApplication::primaryScreen()->availableGeometry().width();
    EXPECT_EQ(grid->columnCount(window), 3);
    EXPECT_EQ(grid->columnCount(window * 2 / 3), 2);
    EXPECT_EQ(view.questionList(), nullptr);
}

// A choice button wider than its grid column is cut at the column's edge, its label off centre.
TEST(MatrixViewportTest, EveryChoiceOfAGridQuestionFitsItsColumn) {
    Json items = Json::array();
    for (int id = 100; id < 106; ++id) {
        items.push_back(
            {{"text", "问题"},
             {"nodeType", 209},
             {"nodeData",
              {{"text", "问题"},
               {"nodeId", id},
               {"nodeType", 209},
               {"dimId", "D"},
               {"jsonId", 1},
               {"guidelines", ""},
               {"options",
                Json::array(
                    {{{"nodeId", id * 10}, {"text", "从不"}, {"score", 0}, {"index", 0}},
                     {{"nodeId", id * 10 + 1}, {"text", "总是"}, {"score", 3}, {"index", 1}}})}}}});
    }
    models::MatrixMessage message;
    message.info = models::MatrixNodeData::fromJson(
        {{"text", "网格"}, {"nodeId", 1}, {"nodeType", 223}, {"layoutMode", 1}, {"items", items}});
    QList<MatrixSlot> answers;
    MatrixViewport view(message, &answers, {});
    for (const int width : {1260, 900}) {
        view.resize(width, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        const QList<chat::CardOptionButton*> buttons = view.findChildren<chat::CardOptionButton*>();
        ASSERT_EQ(buttons.size(), 12);
        for (const chat::CardOptionButton* button : buttons) {
            const QWidget* column = button->parentWidget();
            while (!qobject_cast<const chat::MatrixQuizRadioWidget*>(column))
                column = column->parentWidget();
            const QRect inColumn(button->mapTo(column, QPoint(0, 0)), button->size());
            EXPECT_TRUE(column->rect().contains(inColumn))
                << width << ": " << inColumn.x() << "+" << inColumn.width() << " in "
                << column->width();
        }
    }
}

TEST(MatrixSideNavTest, TheCurrentEntryIsScrolledTowardsTheMiddle) {
    const std::tuple<int, int, int, int> cases[] = {
        {12, 600, 10000, 200}, {12, 600, 150, 150}, {0, 600, 10000, 0}, {3, 600, 10000, 0}};
    for (const auto& [index, height, maxOffset, offset] : cases) {
        EXPECT_EQ(MatrixSideNav::targetOffset(index, height, maxOffset), offset) << index;
    }

    int tapped = -1;
    MatrixSideNav nav(30, 0, [&](int i) { tapped = i; });
    nav.resize(80, 600);
    nav.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
    nav.setCurrent(12);
    EXPECT_TRUE(waitUntil([&] { return nav.verticalScrollBar()->value() == 200; }))
        << nav.verticalScrollBar()->value();
    const QRect second = nav.visualRect(nav.model()->index(13, 0));
    QTest::mouseClick(nav.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(tapped, 13);
    // The last entry can reach the middle: the blank space below it is half the column less
    // half a row.
    EXPECT_EQ(nav.visualRect(nav.model()->index(30, 0)).height(), 280);
}

// Tab reaches the navigation column with the ring on the marked entry; the arrows move the ring
// and Return or Space go to the entry under it, as a click does.
TEST(MatrixSideNavTest, TheKeyboardUsesTheNavigationWithAVisibleRing) {
    const QColor ring = framework::AppTheme::tokens().focusRing;
    // Ring pixels down the left edge of a row, where only the ring is drawn.
    const auto ringed = [&](MatrixSideNav& nav, int row) {
        const QImage image = nav.viewport()->grab().toImage();
        const QRect r = nav.visualRect(nav.model()->index(row, 0));
        int near = 0;
        for (int x = r.left() + 3; x < r.left() + 8; ++x) {
            const QColor c = image.pixelColor(x, r.center().y());
            if (std::abs(c.red() - ring.red()) < 40 && std::abs(c.green() - ring.green()) < 40 &&
                std::abs(c.blue() - ring.blue()) < 40)
                ++near;
        }
        return near > 0;
    };
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("之前"), &window);
    QList<int> tapped;
    auto* nav = new MatrixSideNav(6, 2, [&](int i) { tapped.append(i); });
    nav->setFixedHeight(300);
    column->addWidget(before);
    column->addWidget(nav);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(ringed(*nav, 2)) << "no ring without the focus";

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(nav->hasFocus());
    EXPECT_TRUE(ringed(*nav, 2)) << "the ring starts on the marked entry";
    QTest::keyClick(nav, Qt::Key_Down);
    EXPECT_TRUE(ringed(*nav, 3));
    EXPECT_FALSE(ringed(*nav, 2));
    QTest::keyClick(nav, Qt::Key_Return);
    QTest::keyClick(nav, Qt::Key_Up);
    QTest::keyClick(nav, Qt::Key_Up);
    QTest::keyClick(nav, Qt::Key_Space);
    EXPECT_EQ(tapped, QList<int>({3, 1}));
    // The blank space below the last entry is no stop: the ring stays on the last entry.
    for (int i = 0; i < 8; ++i) QTest::keyClick(nav, Qt::Key_Down);
    EXPECT_TRUE(ringed(*nav, 5));
    QTest::keyClick(nav, Qt::Key_Return);
    EXPECT_EQ(tapped, QList<int>({3, 1, 5}));
}

}  // namespace
