#include "velmora/widgets/harness/harness_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "framework/widgets/dialogs.h"
#include "support/run_task.h"

namespace {

using testing_support::waitUntil;

// A harness dialog opened from a page under another layer of the window (as the preflight is)
// is a layer of that window above it, answering by its keys and buttons only.
TEST(HarnessDialogTest, OpensAsALayerOfTheWindowAboveItsOtherLayersAndAnswersByKeysAndButtons) {
    QWidget window;
    window.resize(1000, 700);
    auto* page = new QWidget(&window);
    auto* pageField = new QLineEdit(page);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    pageField->setFocus();
    QPointer<framework::CommonAlertDialog> beneath = new framework::CommonAlertDialog(
        new QPushButton(QStringLiteral("修复")), {}, nullptr, page);
    beneath->setBarrierDismissible(true);
    beneath->open();

    const struct {
        const char* what;
        std::function<void(velmora::HarnessDialog&)> answer;
        bool applied;
    } cases[] = {
        {"escape",
         [](velmora::HarnessDialog&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         },
         false},
        {"enter",
         [](velmora::HarnessDialog&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         true},
        {"a press beside the box, then cancel",
         [](velmora::HarnessDialog& d) {
             QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(5, 5));
             ASSERT_TRUE(d.isVisible()) << "a press beside the box closed it";
             d.cancelButton()->click();
         },
         false},
        {"apply", [](velmora::HarnessDialog& d) { d.applyButton()->click(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* field = new QLineEdit();
        QPointer<velmora::HarnessDialog> dialog = new velmora::HarnessDialog(
            page, QStringLiteral("确认删除"), 320, QStringLiteral("删除"));
        dialog->content()->addWidget(field);
        QCoro::Task<bool> run = velmora::HarnessDialog::run(page, dialog);

        ASSERT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isWindow()) << "a window of its own may be stacked below the layer";
        EXPECT_EQ(dialog->parentWidget(), &window);
        EXPECT_EQ(dialog->geometry(), window.rect());
        EXPECT_GT(window.children().indexOf(dialog), window.children().indexOf(beneath))
            << "under the layer beneath";
        EXPECT_EQ(window.childAt(5, 5), dialog.data()) << "the page beneath takes the press";
        ASSERT_TRUE(waitUntil([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }));
        EXPECT_EQ(QApplication::focusWidget(), field) << "a form opens in its field";
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "tab " << i;
        }
        dialog->applyButton()->setFocus();

        c.answer(*dialog);
        EXPECT_EQ(testing_support::runTask(std::move(run)), c.applied);
        EXPECT_TRUE(beneath->isVisible());
        EXPECT_TRUE(beneath->isAncestorOf(QApplication::focusWidget()))
            << "the focus goes back to the layer beneath";
    }
    beneath->pop();
    delete beneath;
}

}  // namespace
