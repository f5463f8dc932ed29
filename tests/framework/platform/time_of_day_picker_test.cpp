#include "framework/platform/time_of_day_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimeEdit>
#include <memory>

#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::TimeOfDayPicker;
using testing_support::waitUntil;

struct Answer {
    bool done = false;
    std::optional<QTime> time;
};

// Opens the picker over `window` and returns where its answer lands.
std::shared_ptr<Answer> open(QWidget* window, QTime initial) {
    auto answer = std::make_shared<Answer>();
    [](QWidget* w, QTime t, std::shared_ptr<Answer> a) -> QCoro::Task<> {
        a->time = co_await framework::showTimeOfDayPicker(w, t);
        a->done = true;
    }(window, initial, answer);
    return answer;
}

// The picker now showing; a finished one may wait for its deletion a while.
TimeOfDayPicker* shown(QWidget* window) {
    for (auto* p : window->findChildren<TimeOfDayPicker*>()) {
        if (p->isVisible()) return p;
    }
    return nullptr;
}

TEST(TimeOfDayPickerTest, EnterTakesTheEditedTimeAndEscapeOrTheBackdropCancel) {
    QWidget window;
    window.resize(800, 600);
    window.show();

    auto confirmed = open(&window, QTime(9, 30));
    auto* picker = shown(&window);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->geometry(), window.rect()) << "covers the window";
    EXPECT_EQ(picker->timeEdit()->displayFormat(), QStringLiteral("HH:mm"));
    EXPECT_EQ(picker->timeEdit()->time(), QTime(9, 30));
    picker->timeEdit()->setTime(QTime(12, 5));
    QTest::keyClick(picker->timeEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return confirmed->done; }));
    EXPECT_EQ(confirmed->time, QTime(12, 5));

    auto escaped = open(&window, QTime());
    picker = shown(&window);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->timeEdit()->time(), QTime(0, 0)) << "an unset time opens at 00:00";
    QTest::keyClick(picker->timeEdit(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return escaped->done; }));
    EXPECT_EQ(escaped->time, std::nullopt);

    auto tapped = open(&window, QTime(8, 0));
    picker = shown(&window);
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(waitUntil([&] { return tapped->done; }));
    EXPECT_EQ(tapped->time, std::nullopt);
}

TEST(TimeOfDayPickerTest, ClosingTheContextEndsTheWait) {
    auto window = std::make_unique<QWidget>();
    window->show();
    auto* context = new QWidget(window.get());
    auto answer = open(context, QTime(7, 0));
    delete context;
    ASSERT_TRUE(waitUntil([&] { return answer->done; }));
    EXPECT_EQ(answer->time, std::nullopt);
}

// The window's back keys are window-wide shortcuts: over a page they must not go back beneath
// the picker, wherever its focus rests, and Escape still cancels it.
TEST(TimeOfDayPickerTest, TheWindowsBackKeysNeverReachThePageBeneath) {
    QWidget window;
    window.resize(800, 600);
    int backs = 0;
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Backspace)}) {
        QObject::connect(new QShortcut(keys, &window), &QShortcut::activated, [&] { ++backs; });
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case {
        const char* focus;
        QWidget* (*target)(TimeOfDayPicker*);
    };
    const Case cases[] = {
        {"the editor", [](TimeOfDayPicker* p) -> QWidget* { return p->timeEdit(); }},
        {"确定", [](TimeOfDayPicker* p) -> QWidget* { return p->confirmButton(); }},
        {"取消", [](TimeOfDayPicker* p) -> QWidget* { return p->cancelButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        backs = 0;
        auto answer = open(&window, QTime(6, 0));
        auto* picker = shown(&window);
        ASSERT_NE(picker, nullptr);
        QWidget* target = c.target(picker);
        target->setFocus();
        ASSERT_TRUE(waitUntil([&] { return target->hasFocus(); }));
        QTest::keyClick(target, Qt::Key_Backspace);
        EXPECT_FALSE(answer->done) << "Backspace leaves the picker open";
        QTest::keyClick(target, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return answer->done; }));
        EXPECT_EQ(answer->time, std::nullopt);
        EXPECT_EQ(backs, 0) << "no back shortcut of the window fired";
    }
}

TEST(TimeOfDayPickerTest, TabGoesRoundThePickersOwnControls) {
    QWidget window;
    window.resize(800, 600);
    auto* beneath = new QPushButton(QStringLiteral("下方"), &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto answer = open(&window, QTime(6, 0));
    auto* picker = shown(&window);
    ASSERT_NE(picker, nullptr);
    picker->timeEdit()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return picker->timeEdit()->hasFocus(); }));
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (int press = 0; press < 6; ++press) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(picker->isAncestorOf(focus))
                << "press " << press << " moved the focus to " << focus->metaObject()->className();
            EXPECT_NE(focus, beneath);
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return answer->done; }));
}

// The control that opened the picker has the keyboard again once it closed, whichever way it
// closed, instead of another control of the window that the focus fell to.
TEST(TimeOfDayPickerTest, TheOpeningControlGetsTheKeyboardBack) {
    QWidget window;
    window.resize(800, 600);
    auto* before = new QPushButton(QStringLiteral("前"), &window);
    auto* opener = new QPushButton(QStringLiteral("添加时间"), &window);
    opener->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        opener->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return opener->hasFocus(); }));
        auto answer = open(&window, QTime(6, 0));
        auto* picker = shown(&window);
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(waitUntil([&] { return picker->timeEdit()->hasFocus(); }));
        QTest::keyClick(picker->timeEdit(), key);
        ASSERT_TRUE(waitUntil([&] { return answer->done; }));
        EXPECT_EQ(QApplication::focusWidget(), opener);
        EXPECT_FALSE(before->hasFocus());
    }
}

}  // namespace
