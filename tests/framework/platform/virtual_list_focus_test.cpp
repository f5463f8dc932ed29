#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"

namespace {

using framework::VirtualListView;

constexpr int kRows = 40;
constexpr int kRowHeight = 50;

class KeyModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kRows;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
            case VirtualListView::KeyRole:
                return QString::number(index.row());
            case VirtualListView::RevisionRole:
                return quint64(1);
            case VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }
};

// A row with two buttons, named after the row they show and their place in it.
class ButtonRow : public QWidget {
public:
    explicit ButtonRow(QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(open);
        layout->addWidget(sync);
        setFixedHeight(kRowHeight);
    }
    void bind(const QString& key) {
        open->setObjectName(key + QStringLiteral(".open"));
        sync->setObjectName(key + QStringLiteral(".sync"));
    }
    QPushButton* open = new QPushButton(QStringLiteral("open"), this);
    QPushButton* sync = new QPushButton(QStringLiteral("sync"), this);
};

class ButtonRowDelegate : public framework::VirtualListDelegate {
public:
    QWidget* createWidget(int, QWidget* parent) override { return new ButtonRow(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        static_cast<ButtonRow*>(widget)->bind(index.data(VirtualListView::KeyRole).toString());
    }
    void releaseWidget(QWidget*, QVariantHash&) override {}
    int estimateHeight(const QModelIndex&, int) const override { return kRowHeight; }
    int measureHeight(QWidget*, int) const override { return kRowHeight; }
};

// A window of a button, the list of rows and a button, as a dialog lays them out.
class FocusListTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(view);
        column->addWidget(after);
        view->setDelegate(&delegate);
        view->setModel(&model);
        view->setFixedHeight(300);
        window.resize(400, 420);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->relayout();
    }
    void press(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        view->relayout();
    }
    QString focused() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
    // Whether the focused control's row stands whole in the viewport.
    bool focusInView() const {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || !focus->parentWidget()) return false;
        const QWidget* row = focus->parentWidget();
        const QRect place(row->mapTo(view->viewport(), QPoint()), row->size());
        return view->viewport()->rect().contains(place);
    }

    KeyModel model;
    ButtonRowDelegate delegate;
    QWidget window;
    QPushButton* before = new QPushButton(QStringLiteral("before"), &window);
    VirtualListView* view = new VirtualListView(&window);
    QPushButton* after = new QPushButton(QStringLiteral("after"), &window);
};

TEST_F(FocusListTest, TabWalksEveryRowInOrderAndKeepsTheFocusInView) {
    before->setObjectName(QStringLiteral("before"));
    after->setObjectName(QStringLiteral("after"));
    // Scroll down and back first, so pooled widgets come back bound to other rows.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->relayout();
    view->verticalScrollBar()->setValue(0);
    view->relayout();

    before->setFocus(Qt::TabFocusReason);
    QStringList forward;
    for (int step = 0; step < 2 * kRows + 1; ++step) {
        press(Qt::Key_Tab);
        forward.append(focused());
        if (focused() != QStringLiteral("after")) {
            EXPECT_TRUE(focusInView()) << focused().toStdString();
        }
    }
    QStringList expected;
    for (int row = 0; row < kRows; ++row) {
        expected << QString::number(row) + QStringLiteral(".open")
                 << QString::number(row) + QStringLiteral(".sync");
    }
    expected << QStringLiteral("after");
    EXPECT_EQ(forward, expected);

    // And back, past the list itself to what comes before it.
    QStringList backward;
    for (int step = 0; step < 2 * kRows + 1; ++step) {
        press(Qt::Key_Backtab);
        backward.append(focused());
        if (focused() != QStringLiteral("before")) {
            EXPECT_TRUE(focusInView()) << focused().toStdString();
        }
    }
    expected.removeLast();
    std::reverse(expected.begin(), expected.end());
    expected << QStringLiteral("before");
    EXPECT_EQ(backward, expected);
}

TEST_F(FocusListTest, ARowThatLeavesWithTheFocusGivesItToTheListAndTabComesBackInView) {
    view->liveWidget(QStringLiteral("1"))
        ->findChild<QPushButton*>(QStringLiteral("1.sync"))
        ->setFocus();
    ASSERT_EQ(focused(), QStringLiteral("1.sync"));
    // Scrolled far away, as a wheel would: row 1 is no longer live, and the list stays put.
    view->verticalScrollBar()->setValue(30 * kRowHeight);
    view->relayout();
    const int value = view->verticalScrollBar()->value();
    ASSERT_EQ(view->liveWidget(QStringLiteral("1")), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(view->verticalScrollBar()->value(), value);

    // Tab goes on from the row at the viewport's top, not from a row out of view.
    const int top = view->rowAtOffset(value);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), QString::number(top) + QStringLiteral(".open"));
    EXPECT_TRUE(focusInView());
    EXPECT_LE(qAbs(view->verticalScrollBar()->value() - value), kRowHeight);
}

}  // namespace
