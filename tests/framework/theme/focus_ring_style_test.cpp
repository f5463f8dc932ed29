#include "framework/theme/focus_ring_style.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>

#include "framework/theme/app_theme.h"

namespace {

// Under the application's theme a click on a tab hands the keyboard to the bar, so Left and
// Right move between its tabs as after Tab, whether the bar stands alone, belongs to a tab widget
// or has a style sheet of its own; a bar set to take no focus keeps that.
TEST(TabBarFocusTest, AClickOnATabLetsTheArrowsMoveBetweenTheTabs) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    struct Case {
        const char* what;
        bool ownStyleSheet;
        bool inTabWidget;
        Qt::FocusPolicy policy;  // Qt's own when TabFocus
        bool takesFocus;
    } cases[] = {
        {"plain bar", false, false, Qt::TabFocus, true},
        {"bar with its own style sheet", true, false, Qt::TabFocus, true},
        {"tab widget's bar", false, true, Qt::TabFocus, true},
        {"bar set to take no focus", false, false, Qt::NoFocus, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* elsewhere = new QPushButton(QStringLiteral("别处"), &window);
        column->addWidget(elsewhere);
        QTabBar* bar = nullptr;
        QTabWidget* tabs = nullptr;
        if (c.inTabWidget) {
            tabs = new QTabWidget(&window);
            for (const char* label : {"一", "二", "三"})
                tabs->addTab(new QWidget, QString::fromUtf8(label));
            bar = tabs->tabBar();
            column->addWidget(tabs);
        } else {
            bar = new QTabBar(&window);
            for (const char* label : {"一", "二", "三"}) bar->addTab(QString::fromUtf8(label));
            column->addWidget(bar);
        }
        if (c.policy != Qt::TabFocus) bar->setFocusPolicy(c.policy);
        if (c.ownStyleSheet)
            bar->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 12px; }"));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus(Qt::OtherFocusReason);

        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        ASSERT_EQ(bar->currentIndex(), 1);
        if (!c.takesFocus) {
            EXPECT_EQ(QApplication::focusWidget(), elsewhere);
            EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
            continue;
        }
        ASSERT_EQ(QApplication::focusWidget(), bar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(bar->currentIndex(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(bar->currentIndex(), 0);
        if (tabs) {
            EXPECT_EQ(tabs->currentIndex(), 0);
        }
        EXPECT_EQ(QApplication::focusWidget(), bar);
        // Tab still reaches the bar as before.
        elsewhere->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(elsewhere, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), bar);
    }
}

// Tab or a click on a tab gives the bar the keyboard; the theme's ring then goes round its
// current tab, and only while the bar has the focus, whether the bar stands alone, has a style
// sheet of its own or belongs to a tab widget.
TEST(TabBarFocusTest, TheFocusedBarsCurrentTabWearsTheRing) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const QColor ring = framework::AppTheme::tokens().focusRing;
    // The ring's pixels along the middle of the tab's left edge, where nothing else is drawn.
    const auto ringed = [&](QTabBar* bar, int tab) {
        const QImage image = bar->grab().toImage();
        const QRect r = bar->tabRect(tab);
        int near = 0;
        for (int x = r.left(); x < r.left() + 4; ++x) {
            const QColor c = image.pixelColor(x, r.center().y());
            if (std::abs(c.red() - ring.red()) < 40 && std::abs(c.green() - ring.green()) < 40 &&
                std::abs(c.blue() - ring.blue()) < 40)
                ++near;
        }
        return near > 0;
    };
    struct Case {
        const char* what;
        const char* styleSheet;
        bool inTabWidget;
    } cases[] = {
        {"plain bar", "", false},
        {"bar with its own style sheet", "QTabBar { background: white; border-radius: 15px; }",
         false},
        {"tab widget's bar", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* elsewhere = new QPushButton(QStringLiteral("别处"), &window);
        column->addWidget(elsewhere);
        QTabBar* bar = nullptr;
        if (c.inTabWidget) {
            auto* tabs = new QTabWidget(&window);
            for (const char* label : {"基本", "主试", "被试"})
                tabs->addTab(new QWidget, QString::fromUtf8(label));
            bar = tabs->tabBar();
            column->addWidget(tabs);
        } else {
            bar = new QTabBar(&window);
            for (const char* label : {"基本", "主试", "被试"})
                bar->addTab(QString::fromUtf8(label));
            column->addWidget(bar);
        }
        bar->setStyleSheet(QString::fromUtf8(c.styleSheet));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus(Qt::OtherFocusReason);
        EXPECT_FALSE(ringed(bar, 0)) << "no ring without the focus";
        QTest::keyClick(elsewhere, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), bar);
        EXPECT_TRUE(ringed(bar, 0));
        QTest::keyClick(bar, Qt::Key_Right);
        EXPECT_TRUE(ringed(bar, 1)) << "the ring follows the current tab";
        EXPECT_FALSE(ringed(bar, 0));
    }
}

// A combo box, editable or not, wears the theme's ring while it has the focus; the desktop style
// alone only tints its outline.
TEST(ComboBoxFocusTest, TheFocusedComboBoxWearsTheRing) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const QColor ring = framework::AppTheme::tokens().focusRing;
    // Ring pixels down the middle of the box's left edge, where nothing else is drawn.
    const auto ringed = [&](QComboBox* box) {
        const QImage image = box->grab().toImage();
        int near = 0;
        for (int x = 0; x < 4; ++x) {
            const QColor c = image.pixelColor(x, box->height() / 2);
            if (std::abs(c.red() - ring.red()) < 40 && std::abs(c.green() - ring.green()) < 40 &&
                std::abs(c.blue() - ring.blue()) < 40)
                ++near;
        }
        return near > 0;
    };
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "plain");
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* elsewhere = new QPushButton(QStringLiteral("别处"), &window);
        auto* box = new QComboBox(&window);
        box->addItems({QStringLiteral("男"), QStringLiteral("女")});
        box->setEditable(editable);
        box->setMinimumWidth(160);
        column->addWidget(elsewhere);
        column->addWidget(box);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus(Qt::OtherFocusReason);
        EXPECT_FALSE(ringed(box)) << "no ring without the focus";
        QTest::keyClick(elsewhere, Qt::Key_Tab);
        ASSERT_TRUE(box == QApplication::focusWidget() ||
                    box->isAncestorOf(QApplication::focusWidget()));
        EXPECT_TRUE(ringed(box));
    }
}

// A drop-down with nothing chosen opens its popup on its first row that can be chosen (none was
// marked and the first Down went to the second row); Enter there chooses it. One with a choice
// opens on that choice.
TEST(ComboBoxPopupTest, AnEmptyDropDownOpensOnItsFirstRow) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const struct {
        const char* what;
        int current;
        bool firstDisabled;
        int opensOn;
    } cases[] = {
        {"nothing chosen", -1, false, 0},
        {"nothing chosen, the first row disabled", -1, true, 1},
        {"the third chosen", 2, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* box = new QComboBox(&window);
        box->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
        if (c.firstDisabled)
            qobject_cast<QStandardItemModel*>(box->model())->item(0)->setEnabled(false);
        box->setCurrentIndex(c.current);
        column->addWidget(box);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->view()->isVisible(); }));
        EXPECT_EQ(box->view()->currentIndex().row(), c.opensOn);
        QTest::keyClick(box->view(), Qt::Key_Return);
        EXPECT_EQ(box->currentIndex(), c.opensOn);
    }
}

// A focused tool button, or a push button its style sheet draws, wears the ring alone: nothing
// but the ring's band at its edge looks different from the button without the focus (the
// desktop style's own frame inside it showed a frame in a frame). A push button whose own style
// sheet draws its focus as a border shows that border alone: inside it, where the label sits,
// nothing changes (the desktop style's frame round the label showed there as a pale box).
TEST(ButtonFocusTest, TheRingTakesThePlaceOfTheStylesFocusFrame) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const struct {
        const char* what;
        std::function<QAbstractButton*(QWidget*)> make;
        // Where nothing may change: in from the ring's band (its two pixels and their
        // antialiased edge), or from a border's rounded corners.
        QMargins unchangedInside{3, 3, 3, 3};
    } cases[] = {
        {"tool button",
         [](QWidget* parent) {
             auto* button = new QToolButton(parent);
             button->setText(QStringLiteral("首页"));
             button->setAutoRaise(true);
             return button;
         }},
        {"push button drawn by its style sheet",
         [](QWidget* parent) {
             auto* button = new QPushButton(QStringLiteral("首页"), parent);
             button->setStyleSheet(
                 QStringLiteral("QPushButton { background: #F0F4FF; border: "
                                "none; padding: 12px 40px; }"));
             return button;
         }},
        {"push button with its own focus border",
         [](QWidget* parent) {
             auto* button = new QPushButton(QStringLiteral("扫描"), parent);
             button->setStyleSheet(
                 QStringLiteral("QPushButton { background: #438AFF; color: white; border: none; "
                                "border-radius: 16px; padding: 10px 14px; }"
                                "QPushButton:focus { border: 2px solid #0D47A1; }"));
             return button;
         },
         {18, 6, 18, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* elsewhere = new QPushButton(QStringLiteral("别处"), &window);
        QAbstractButton* button = c.make(&window);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setMinimumSize(160, 48);
        column->addWidget(elsewhere);
        column->addWidget(button);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus(Qt::OtherFocusReason);
        const QImage plain = button->grab().toImage();
        // From the keyboard: the desktop style draws its frame only after a key moved the focus.
        QTest::keyClick(elsewhere, Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = button->grab().toImage();
        ASSERT_EQ(plain.size(), focused.size());
        const QRect inside = QRect(QPoint(0, 0), plain.size()) - c.unchangedInside;
        int ring = 0;
        int changedInside = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) == focused.pixel(x, y)) continue;
                ++(inside.contains(x, y) ? changedInside : ring);
            }
        }
        EXPECT_GT(ring, 100) << "the ring or border is drawn";
        EXPECT_EQ(changedInside, 0) << "something besides the ring shows the focus";
    }
}

}  // namespace
