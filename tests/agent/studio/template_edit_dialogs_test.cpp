#include "agent/studio/template_edit_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "framework/models/lobby/option_item.h"
#include "framework/widgets/dialogs.h"
#include "models/assistant/agent_flow_item_data.h"
#include "support/tab_key.h"

namespace {

// Tab moves from a text box of the flow and field dialogs to the next field, as from a one-line
// field, instead of typing a tab into the prompt or the explanation.
TEST(TemplateEditDialogsTest, TabLeavesATextBoxForTheNextField) {
    QWidget host;
    ASSERT_TRUE(testing_support::showActive(host));
    models::AgentFlowItemData item;
    framework::OptionItem field;
    const QList<std::function<framework::CommonAlertDialog*()>> dialogs = {
        [&] { return agent::showFlowEditPopup(&host, item, [] {}); },
        [&] { return agent::showPropEditPopup(&host, field, [] {}); },
    };
    for (const auto& open : dialogs) {
        QPointer<framework::CommonAlertDialog> dialog = open();
        ASSERT_TRUE(dialog);
        const QList<QPlainTextEdit*> boxes = dialog->findChildren<QPlainTextEdit*>();
        ASSERT_FALSE(boxes.isEmpty());
        for (QPlainTextEdit* box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            EXPECT_TRUE(testing_support::tabLeavesField(box));
        }
        dialog->pop();
    }
}

// Tab runs down a dialog's fields to "提交" and only then to the close button.
TEST(TemplateEditDialogsTest, TabLeadsFromTheLastFieldToSubmit) {
    QWidget host;
    ASSERT_TRUE(testing_support::showActive(host));
    models::AgentFlowItemData item;
    framework::OptionItem field;
    struct Case {
        std::function<framework::CommonAlertDialog*()> open;
        QStringList order;
    };
    const QList<Case> cases = {
        {[&] { return agent::showFlowEditPopup(&host, item, [] {}); },
         {"flowName", "flowPrompt", "flowDescription", "textEditSubmit", "textEditClose"}},
        {[&] { return agent::showPropEditPopup(&host, field, [] {}); },
         {"propName", "propExplanation", "textEditSubmit", "textEditClose"}},
        {[&] { return agent::showTextEditPopup(&host, QString(), {}, 1); },
         {"textEditField", "textEditSubmit", "textEditClose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.join(u',').toStdString());
        QPointer<framework::CommonAlertDialog> dialog = c.open();
        ASSERT_TRUE(dialog);
        auto* first = dialog->findChild<QWidget*>(c.order.front());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(testing_support::tabOrderFrom(first, c.order.size() - 1), c.order);
        dialog->pop();
    }
}

}  // namespace
