#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "framework/platform/confirm_dialog.h"
#include "framework/widgets/dialogs.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace {

using namespace framework;

// A dialog of the kit with a "✕" in its title, a field, "取消" and a default "提交".
struct KitDialog {
    QPointer<CommonAlertDialog> dialog;
    QToolButton* close = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* submit = nullptr;
    int submits = 0;
    int cancels = 0;
};

std::unique_ptr<KitDialog> openKitDialog(QWidget* window, bool dismissible, bool layer) {
    auto kit = std::make_unique<KitDialog>();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    kit->field = new QLineEdit;
    kit->field->setText(QStringLiteral("默认"));
    column->addWidget(kit->field);
    column->addWidget(new QCheckBox(QStringLiteral("勾选")));
    kit->cancel = new QPushButton(QStringLiteral("取消"));
    kit->cancel->setAutoDefault(false);
    kit->submit = new QPushButton(QStringLiteral("提交"));
    kit->submit->setDefault(true);
    QWidget* title = closableDialogTitle(QStringLiteral("新增"), &kit->close);
    kit->dialog =
        new CommonAlertDialog(content, {kit->cancel, kit->submit}, title, layer ? window : nullptr);
    kit->dialog->setDismissible(dismissible);
    KitDialog* k = kit.get();
    QObject::connect(k->close, &QToolButton::clicked, k->dialog, [k] { k->dialog->pop(); });
    QObject::connect(k->cancel, &QPushButton::clicked, k->dialog, [k] {
        ++k->cancels;
        k->dialog->pop();
    });
    QObject::connect(k->submit, &QPushButton::clicked, k->dialog, [k] { ++k->submits; });
    kit->dialog->open();
    return kit;
}

class DialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1000, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
};

// Every kit dialog, a layer or a window, dismissible or not: Escape closes it, and Enter or
// Space on a focused button presses that button, never the default one behind it.
TEST_F(DialogKeysTest, EscapeClosesAndEnterOrSpacePressesTheFocusedButton) {
    enum class Press { escape, enterOnClose, spaceOnClose, enterOnCancel, enterInField };
    const struct Case {
        const char* what;
        Press press;
        bool closes;
        int submits;
        int cancels;
    } cases[] = {
        {"escape", Press::escape, true, 0, 0},
        {"enter on the close button", Press::enterOnClose, true, 0, 0},
        {"space on the close button", Press::spaceOnClose, true, 0, 0},
        {"enter on cancel", Press::enterOnCancel, true, 0, 1},
        {"enter in the field", Press::enterInField, false, 1, 0},
    };
    for (const bool layer : {true, false}) {
        for (const bool dismissible : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (layer ? ", layer" : ", window") +
                             (dismissible ? ", dismissible" : ", not dismissible"));
                std::unique_ptr<KitDialog> kit = openKitDialog(&window, dismissible, layer);
                ASSERT_EQ(kit->dialog->isLayer(), layer);
                QWidget* target = kit->field;
                Qt::Key key = Qt::Key_Return;
                switch (c.press) {
                    case Press::escape:
                        key = Qt::Key_Escape;
                        break;
                    case Press::enterOnClose:
                        target = kit->close;
                        break;
                    case Press::spaceOnClose:
                        target = kit->close;
                        key = Qt::Key_Space;
                        break;
                    case Press::enterOnCancel:
                        target = kit->cancel;
                        break;
                    case Press::enterInField:
                        break;
                }
                target->setFocus(Qt::TabFocusReason);
                QTest::keyClick(target, key);
                EXPECT_TRUE(testing_support::waitUntil(
                    [&] { return kit->dialog->isHidden() == c.closes; }));
                EXPECT_EQ(kit->submits, c.submits);
                EXPECT_EQ(kit->cancels, c.cancels);
                delete kit->dialog;
            }
        }
    }
}

// Escape over a dialog whose fields hold typed text asks first, on the button that keeps it:
// Enter keeps the dialog and what was typed, the discarding answer closes it. A dialog whose
// fields are as they were shown closes at once.
TEST_F(DialogKeysTest, EscapeAsksBeforeDroppingWhatWasTyped) {
    const struct Case {
        const char* what;
        std::function<void(KitDialog&)> change;
        bool asks;
    } cases[] = {
        {"nothing changed", [](KitDialog&) {}, false},
        {"text typed", [](KitDialog& k) { QTest::keyClicks(k.field, QStringLiteral("Z")); }, true},
        {"a box checked, which is no typed text",
         [](KitDialog& k) { k.dialog->findChild<QCheckBox*>()->setChecked(true); }, false},
        {"typed and typed away",
         [](KitDialog& k) {
             QTest::keyClicks(k.field, QStringLiteral("x"));
             QTest::keyClick(k.field, Qt::Key_Backspace);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<KitDialog> kit = openKitDialog(&window, false, true);
        c.change(*kit);
        const QString typed = kit->field->text();
        kit->field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(kit->field, Qt::Key_Escape);
        if (!c.asks) {
            EXPECT_TRUE(kit->dialog->isHidden());
            EXPECT_EQ(testing_support::shownDialog<ConfirmDialog>(), nullptr);
            delete kit->dialog;
            continue;
        }
        EXPECT_TRUE(kit->dialog->isVisible());
        QPointer<ConfirmDialog> question = testing_support::shownDialog<ConfirmDialog>();
        ASSERT_TRUE(question);
        EXPECT_EQ(QApplication::focusWidget(), question->cancelButton())
            << "the question starts on the button that keeps the input";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(testing_support::waitUntil([&] { return question.isNull(); }));
        EXPECT_TRUE(kit->dialog->isVisible());
        EXPECT_EQ(kit->field->text(), typed);
        EXPECT_TRUE(kit->dialog->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        question = testing_support::shownDialog<ConfirmDialog>();
        ASSERT_TRUE(question);
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(testing_support::waitUntil([&] { return kit->dialog->isHidden(); }));
        EXPECT_EQ(kit->submits, 0);
        delete kit->dialog;
    }
}

}  // namespace
