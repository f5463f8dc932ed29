#include "widgets/input/text_input_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

#include "framework/platform/text_editing_controller.h"
#include "support/print_to.h"
#include "widgets/input/circle_button.h"

namespace {

using framework::TextRange;
using widgets::TextInputBar;

// A window holding the bar under a plain button, with counters for every callback.
struct BarFixture {
    explicit BarFixture(int windowHeight = 800, bool supportsVoice = true, bool sendOnEnter = true,
                        bool withAdd = true) {
        window.resize(400, windowHeight);
        auto* layout = new QVBoxLayout(&window);
        outside = new QPushButton(QStringLiteral("outside"), &window);
        layout->addWidget(outside);
        layout->addStretch(1);
        TextInputBar::Options options;
        options.controller = &controller;
        options.hintText = QStringLiteral("说点什么吧...");
        options.onSend = [this]() -> QCoro::Task<> {
            sentTexts.append(controller.text());
            co_return;
        };
        options.onSwitchToVoice = [this] { ++switches; };
        options.onPointerDown = [this] { ++pointerDowns; };
        options.onTapOutside = [this] { ++tapsOutside; };
        if (withAdd) options.onAdd = [this] { ++adds; };
        options.supportsVoice = supportsVoice;
        options.sendOnEnter = sendOnEnter;
        bar = new TextInputBar(std::move(options), &window);
        layout->addWidget(bar);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    framework::TextEditingController controller;
    QWidget window;
    QPushButton* outside = nullptr;
    TextInputBar* bar = nullptr;
    QStringList sentTexts;
    int switches = 0;
    int pointerDowns = 0;
    int tapsOutside = 0;
    int adds = 0;
};

struct EnterCase {
    const char* name;
    QString text;
    TextRange selection;
    TextRange composing;
    Qt::KeyboardModifiers modifiers;
    bool sendOnEnter;
    QStringList sent;
    QString textAfter;
    int caretAfter;  // -1: not checked
};

TEST(TextInputBarTest, EnterSendsAndShiftEnterBreaksTheLine) {
    const QList<EnterCase> cases = {
        {"empty field", "", {}, {}, Qt::NoModifier, true, {}, "", -1},
        {"blank field", "  ", {}, {}, Qt::NoModifier, true, {}, "  ", -1},
        {"text", "hi", {2, 2}, {}, Qt::NoModifier, true, {"hi"}, "hi", -1},
        {"keypad enter", "hi", {2, 2}, {}, Qt::KeypadModifier, true, {"hi"}, "hi", -1},
        {"while composing", "hi", {2, 2}, {2, 4}, Qt::NoModifier, true, {}, "hi", -1},
        {"shift over a selection", "abcd", {1, 3}, {}, Qt::ShiftModifier, true, {}, "a\nd", 2},
        {"shift without a selection", "ab", {}, {}, Qt::ShiftModifier, true, {}, "ab\n", 3},
        {"enter left to the field", "hi", {2, 2}, {}, Qt::NoModifier, false, {}, "hi\n", 3},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.name);
        BarFixture f(800, true, c.sendOnEnter);
        f.controller.setValue(c.text, c.selection, c.composing);
        const Qt::Key key = c.modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        QTest::keyClick(f.bar->field(), key, c.modifiers);
        EXPECT_EQ(f.sentTexts, c.sent);
        EXPECT_EQ(f.controller.text(), c.textAfter);
        EXPECT_EQ(f.bar->field()->toPlainText(), c.textAfter);
        if (c.caretAfter >= 0) {
            EXPECT_EQ(f.controller.selection(), (TextRange{c.caretAfter, c.caretAfter}));
            EXPECT_FALSE(f.controller.composing().isValid());
            EXPECT_EQ(f.bar->field()->textCursor().position(), c.caretAfter);
        }
    }
}

TEST(TextInputBarTest, AHeldEnterSendsOnceAndAHeldShiftEnterBreaksEachTime) {
    BarFixture f;
    f.controller.setValue(QStringLiteral("hi"), {2, 2}, {});
    QWidget* field = f.bar->field();
    const auto press = [field](Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(field, &event);
    };
    press(Qt::Key_Return, Qt::NoModifier, false);
    press(Qt::Key_Return, Qt::NoModifier, true);
    press(Qt::Key_Enter, Qt::KeypadModifier, true);
    EXPECT_EQ(f.sentTexts, QStringList{QStringLiteral("hi")});
    EXPECT_EQ(f.controller.text(), QStringLiteral("hi")) << "a repeat inserts nothing either";

    press(Qt::Key_Return, Qt::ShiftModifier, false);
    press(Qt::Key_Return, Qt::ShiftModifier, true);
    EXPECT_EQ(f.controller.text(), QStringLiteral("hi\n\n"));
    EXPECT_EQ(f.sentTexts.size(), 1);
}

TEST(TextInputBarTest, TheFieldReportsItsSelectionAndPreeditTextToTheController) {
    BarFixture f;
    f.bar->field()->setFocus();
    QTest::keyClicks(f.bar->field(), QStringLiteral("abcd"));
    EXPECT_EQ(f.controller.text(), QStringLiteral("abcd"));
    EXPECT_EQ(f.controller.selection(), (TextRange{4, 4}));
    QTest::keyClick(f.bar->field(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(f.controller.selection(), (TextRange{3, 4}));

    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QApplication::sendEvent(f.bar->field(), &preedit);
    EXPECT_TRUE(f.controller.composing().isValid());
    QTest::keyClick(f.bar->field(), Qt::Key_Return);
    EXPECT_TRUE(f.sentTexts.isEmpty()) << "sent in the middle of a composition";

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你"));
    QApplication::sendEvent(f.bar->field(), &commit);
    EXPECT_FALSE(f.controller.composing().isValid());
    EXPECT_EQ(f.controller.text(), QStringLiteral("abc你"));
    QTest::keyClick(f.bar->field(), Qt::Key_Return);
    EXPECT_EQ(f.sentTexts, QStringList{QStringLiteral("abc你")});
}

TEST(TextInputBarTest, SendingTakesTheFocusAndLeavesClearingToTheOwner) {
    BarFixture f;
    f.bar->field()->setFocus();
    ASSERT_TRUE(f.bar->field()->hasFocus());
    QTest::keyClicks(f.bar->field(), QStringLiteral("hello"));
    QTest::mouseClick(f.bar->mainButton(), Qt::LeftButton);
    EXPECT_EQ(f.sentTexts, QStringList{QStringLiteral("hello")});
    EXPECT_FALSE(f.bar->field()->hasFocus());
    EXPECT_EQ(f.bar->field()->toPlainText(), QStringLiteral("hello"));

    f.controller.clear();
    EXPECT_TRUE(f.bar->field()->toPlainText().isEmpty());
    EXPECT_EQ(f.bar->mainButton()->look().icon, QStringLiteral("add"));
}

TEST(TextInputBarTest, TheMainButtonAddsUntilTheTextHasALetter) {
    BarFixture f;
    const auto main = [&] { return f.bar->mainButton()->look(); };
    EXPECT_EQ(main().icon, QStringLiteral("add"));
    QTest::keyClick(f.bar->field(), Qt::Key_Space);
    EXPECT_EQ(main().icon, QStringLiteral("add"));
    EXPECT_EQ(main().background, QColor(Qt::transparent));
    EXPECT_EQ(main().border, QColor::fromRgba(0xFFDDDDDD));
    QTest::mouseClick(f.bar->mainButton(), Qt::LeftButton);
    EXPECT_EQ(f.adds, 1);
    EXPECT_TRUE(f.sentTexts.isEmpty());

    QTest::keyClick(f.bar->field(), Qt::Key_A);
    EXPECT_EQ(main().icon, QStringLiteral("arrow_upward"));
    EXPECT_EQ(main().background, QColor::fromRgba(0xFF438AFF));
    EXPECT_EQ(main().iconColor, QColor(Qt::white));
    QTest::mouseClick(f.bar->mainButton(), Qt::LeftButton);
    EXPECT_EQ(f.sentTexts, QStringList{QStringLiteral(" a")});
    EXPECT_EQ(f.adds, 1);

    BarFixture noAdd(800, false, true, false);
    EXPECT_EQ(noAdd.bar->voiceButton(), nullptr);
    QTest::mouseClick(noAdd.bar->mainButton(), Qt::LeftButton);
    EXPECT_TRUE(noAdd.sentTexts.isEmpty());
}

TEST(TextInputBarTest, TheVoiceButtonSwitchesToVoice) {
    BarFixture f;
    ASSERT_NE(f.bar->voiceButton(), nullptr);
    EXPECT_EQ(f.bar->voiceButton()->look().icon, QStringLiteral("voice"));
    QTest::mouseClick(f.bar->voiceButton(), Qt::LeftButton);
    EXPECT_EQ(f.switches, 1);
    EXPECT_TRUE(f.sentTexts.isEmpty());
}

TEST(TextInputBarTest, TheFieldGrowsUpToItsShareOfTheWindowHeight) {
    const QList<std::pair<int, int>> cases = {{600, 132}, {300, 96}, {1000, 180}};
    for (const auto& [windowHeight, maxHeight] : cases) {
        SCOPED_TRACE(windowHeight);
        BarFixture f(windowHeight);
        const int oneLine = f.bar->field()->height();
        EXPECT_LT(oneLine, maxHeight);
        EXPECT_GE(f.bar->height(), 54);
        f.controller.setText(QStringLiteral("line\n").repeated(40));
        EXPECT_EQ(f.bar->field()->height(), maxHeight);
        f.controller.setText(QStringLiteral("one"));
        EXPECT_EQ(f.bar->field()->height(), oneLine);
    }
}

TEST(TextInputBarTest, PressesInsideTheFieldAndOutsideTheBarReachTheOwner) {
    BarFixture f;
    QTest::mouseClick(f.bar->field()->viewport(), Qt::LeftButton);
    EXPECT_EQ(f.pointerDowns, 1);
    f.bar->field()->setFocus();
    ASSERT_TRUE(f.bar->field()->hasFocus());

    QTest::mouseClick(f.bar->mainButton(), Qt::LeftButton);
    EXPECT_EQ(f.tapsOutside, 0) << "the bar's own buttons lie inside";
    f.bar->field()->setFocus();
    QTest::mouseClick(f.outside, Qt::LeftButton);
    EXPECT_EQ(f.tapsOutside, 1);

    f.bar->field()->clearFocus();
    QTest::mouseClick(f.outside, Qt::LeftButton);
    EXPECT_EQ(f.tapsOutside, 1) << "no focus, nothing to give up";
}

}  // namespace
