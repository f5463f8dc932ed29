#include "framework/platform/paginator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "support/print_to.h"

namespace {

using framework::Paginator;

// What the numbered style shows, left to right ("‹", numbers, "…", "›").
QStringList shown(const Paginator& p) {
    QStringList out;
    for (int i = 0; i < p.layout()->count(); ++i) {
        QWidget* w = p.layout()->itemAt(i)->widget();
        if (auto* b = qobject_cast<QToolButton*>(w)) out << b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    }
    return out;
}

// The button of the layout showing `text`, laid out and visible so that a click lands on it.
QToolButton* button(Paginator& p, const QString& text) {
    QCoreApplication::processEvents();
    p.layout()->activate();
    for (int i = 0; i < p.layout()->count(); ++i) {
        auto* b = qobject_cast<QToolButton*>(p.layout()->itemAt(i)->widget());
        if (b && b->text() == text) return b;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST(PaginatorTest, CountsPages) {
    const struct {
        qint64 total;
        qint64 size;
        int pages;
    } cases[] = {{0, 12, 1}, {12, 12, 1}, {13, 12, 2}, {30, 12, 3}, {5, 0, 1}, {-3, 12, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Paginator::pageCount(c.total, c.size), c.pages) << c.total << "/" << c.size;
    }
}

TEST(PaginatorTest, NumberedButtonsShowNeighboursAndReportPicks) {
    Paginator p;
    p.setTotal(100, 10);
    p.show();
    EXPECT_EQ(shown(p), (QStringList{"‹", "1", "2", "3", "…", "10", "›"}));
    EXPECT_FALSE(button(p, "‹")->isEnabled());

    QSignalSpy picks(&p, &Paginator::pageChanged);
    QTest::mouseClick(button(p, "›"), Qt::LeftButton);
    EXPECT_EQ(shown(p), (QStringList{"‹", "1", "2", "3", "4", "…", "10", "›"}));
    QTest::mouseClick(button(p, "4"), Qt::LeftButton);
    QTest::mouseClick(button(p, "6"), Qt::LeftButton);
    EXPECT_EQ(picks.size(), 3);
    EXPECT_EQ(picks.last().first().toInt(), 5);
    EXPECT_EQ(shown(p), (QStringList{"‹", "1", "…", "4", "5", "6", "7", "8", "…", "10", "›"}));

    QTest::mouseClick(button(p, "6"), Qt::LeftButton);
    EXPECT_EQ(picks.size(), 3) << "the current page is no pick";

    p.setTotal(15, 10);
    EXPECT_EQ(p.currentPage(), 1) << "clamped to the last page";
    EXPECT_EQ(picks.size(), 3) << "a new total is no pick";
    EXPECT_FALSE(button(p, "›")->isEnabled());
}

TEST(PaginatorTest, DropDownListsEveryPage) {
    Paginator p(Paginator::Style::DropDown);
    p.setTotal(25, 12);
    auto* combo = p.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    QSignalSpy picks(&p, &Paginator::pageChanged);
    Q_EMIT combo->activated(2);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.first().first().toInt(), 2);
    p.setCurrentPage(7);
    EXPECT_EQ(p.currentPage(), 2);
    EXPECT_EQ(combo->currentIndex(), 2);
}

// Between two buttons of a window, as a screen lays a page bar out under its cards: Tab goes
// through the bar's buttons and on, however often the bar was rebuilt.
TEST(PaginatorTest, ARebuiltBarKeepsItsPlaceInTheTabOrder) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QToolButton(&window);
    before->setText(QStringLiteral("before"));
    auto* p = new Paginator(Paginator::Style::NumberedButtons, &window);
    auto* after = new QToolButton(&window);
    after->setText(QStringLiteral("after"));
    column->addWidget(before);
    column->addWidget(p);
    column->addWidget(after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto walk = [&] {
        QCoreApplication::processEvents();  // a layout shows the widgets it is given on the next
                                            // turn
        before->setFocus(Qt::TabFocusReason);
        QStringList reached;
        while (reached.size() < 10 && QApplication::focusWidget() != after) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* b = qobject_cast<QToolButton*>(QApplication::focusWidget());
            reached << (b ? b->text() : QStringLiteral("?"));
        }
        return reached;
    };
    p->setTotal(30, 10);
    EXPECT_EQ(walk(), (QStringList{"1", "2", "3", "›", "after"})) << "set, the disabled ‹ passed";
    QTest::mouseClick(button(*p, "2"), Qt::LeftButton);
    EXPECT_EQ(walk(), (QStringList{"‹", "1", "2", "3", "›", "after"})) << "picked";
}

}  // namespace
