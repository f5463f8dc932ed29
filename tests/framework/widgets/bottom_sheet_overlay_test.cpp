#include "framework/widgets/bottom_sheet_overlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include "support/run_task.h"

namespace {

using testing_support::waitUntil;

// A window whose navigation keys go back, as the router's shortcuts do, under an open sheet.
TEST(BottomSheetOverlayKeys, NavigationKeysInTheSheetNeverReachTheWindowsShortcuts) {
    for (const bool dismissible : {true, false}) {
        SCOPED_TRACE(dismissible ? "dismissible" : "fixed");
        QWidget window;
        window.resize(400, 600);
        auto* page = new QPushButton(QStringLiteral("page"), &window);
        int backs = 0;
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left),
              QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Back)}) {
            QObject::connect(new QShortcut(keys, &window), &QShortcut::activated,
                             [&backs] { ++backs; });
        }
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        auto* button = new QPushButton(QStringLiteral("in the sheet"));
        QPointer<framework::BottomSheetOverlay> sheet =
            framework::BottomSheetOverlay::open(page, button, {}, {.dismissible = dismissible});
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(button, Qt::Key_Backspace);
        QTest::keyClick(button, Qt::Key_Escape);
        EXPECT_EQ(backs, 0);
        if (dismissible) {
            ASSERT_TRUE(waitUntil([&] { return sheet.isNull(); }));
        } else {
            waitUntil([] { return false; }, std::chrono::milliseconds(300));
            ASSERT_FALSE(sheet.isNull()) << "Escape closes only a dismissible sheet";
            sheet->close();
            ASSERT_TRUE(waitUntil([&] { return sheet.isNull(); }));
        }

        page->setFocus();
        QTest::keyClick(page, Qt::Key_Escape);
        EXPECT_EQ(backs, 1) << "without a sheet the window's shortcut answers";
    }
}

// Closed by Escape or by its own call, the sheet gives the keyboard back to the control it was
// opened from, not to the window's first control.
TEST(BottomSheetOverlayKeys, ClosingGivesTheFocusBackToTheOpener) {
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close()");
        QWidget window;
        window.resize(400, 600);
        new QPushButton(QStringLiteral("first"), &window);
        auto* opener = new QPushButton(QStringLiteral("opener"), &window);
        opener->move(0, 40);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        opener->setFocus(Qt::TabFocusReason);

        auto* inside = new QPushButton(QStringLiteral("in the sheet"));
        QPointer<framework::BottomSheetOverlay> sheet =
            framework::BottomSheetOverlay::openSizedToContent(opener, inside);
        inside->setFocus();
        if (byEscape) {
            QTest::keyClick(inside, Qt::Key_Escape);
        } else {
            sheet->close();
        }
        ASSERT_TRUE(waitUntil([&] { return sheet.isNull(); }));
        EXPECT_EQ(QApplication::focusWidget(), opener);
    }
}

}  // namespace
