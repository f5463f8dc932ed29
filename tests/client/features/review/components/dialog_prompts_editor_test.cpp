#include "client/features/review/components/dialog_prompts_editor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "support/run_task.h"
#include "support/toast_recorder.h"

namespace {

using Sent = QList<QPair<QString, QString>>;

class DialogPromptsEditorTest : public ::testing::Test {
protected:
    DialogPromptsEditorTest()
        : editor([this](const QString& type, const QString& text) {
              sent.append({type, text});
          }) {}

    static models::ModelsMessage models(QString model, QList<QString> names) {
        models::ModelsMessage m;
        m.model = std::move(model);
        m.models = std::move(names);
        return m;
    }
    static models::DataflowRecordMessage configuration(std::optional<QString> system) {
        models::DataflowRecordMessage c;
        c.systemPrompt = std::move(system);
        c.userPrompt = QStringLiteral("用户");
        c.assistantPrompt = QStringLiteral("助手");
        return c;
    }

    Sent sent;
    testing_support::ToastRecorder toasts;
    client::DialogPromptsEditor editor;
};

TEST_F(DialogPromptsEditorTest, TheFirstModelListPicksItsFirstModel) {
    EXPECT_TRUE(editor.noConfiguration()->isVisibleTo(&editor));
    EXPECT_FALSE(editor.temperature()->isVisibleTo(&editor)) << "no model list yet";
    editor.setModels(models(QStringLiteral("m-b"), {QStringLiteral("m-a"), QStringLiteral("m-b")}));
    EXPECT_EQ(sent, (Sent{{QStringLiteral("model_update"), QStringLiteral("m-a")}}));
    EXPECT_EQ(editor.selectedModel(), QStringLiteral("m-a"));
    EXPECT_EQ(editor.modelName()->text(), QStringLiteral("m-a"));
    EXPECT_EQ(editor.modelMenu()->count(), 2);
    EXPECT_TRUE(editor.temperature()->isVisibleTo(&editor));
    EXPECT_EQ(editor.temperature()->text(), QStringLiteral("0.5"));

    editor.setModels(models(QStringLiteral("m-c"), {QStringLiteral("m-c")}));
    EXPECT_EQ(sent.size(), 1) << "a later list changes nothing while the field holds a name";
    EXPECT_EQ(editor.modelMenu()->count(), 2);

    editor.chooseModel(1);
    EXPECT_EQ(sent.last(), qMakePair(QStringLiteral("model_update"), QStringLiteral("m-b")));
    EXPECT_EQ(editor.modelName()->text(), QStringLiteral("m-b"));
}

TEST_F(DialogPromptsEditorTest, LeavingAFieldSendsItsTextOrRefusesAnEmptyOne) {
    editor.setModels(models(QStringLiteral("m-a"), {QStringLiteral("m-a")}));
    sent.clear();
    struct Case {
        QLineEdit* field;
        QString text;
        Sent sent;
        QString toast;
    };
    const Case cases[] = {
        {editor.temperature(),
         QStringLiteral("1.7"),
         {{QStringLiteral("temperature_update"), QStringLiteral("1.7")}},
         {}},
        {editor.temperature(),
         QStringLiteral("nan"),
         {{QStringLiteral("temperature_update"), QStringLiteral("nan")}},
         {}},
        {editor.temperature(), QString(), {}, QStringLiteral("温度不能为空")},
        {editor.modelName(),
         QStringLiteral("m-z"),
         {{QStringLiteral("model_update"), QStringLiteral("m-z")}},
         {}},
        {editor.modelName(), QString(), {}, QStringLiteral("模型不能为空")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        sent.clear();
        toasts.toasts.clear();
        c.field->setText(c.text);
        if (c.field == editor.temperature()) {
            editor.leaveTemperature();
        } else {
            editor.leaveModelName();
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(toasts.toasts.contains(c.toast), !c.toast.isEmpty());
    }
}

TEST_F(DialogPromptsEditorTest, TheSystemPromptIsSentOnlyWhenChanged) {
    editor.setConfiguration(configuration(QStringLiteral("你是医生，患者{age}岁")));
    EXPECT_FALSE(editor.noConfiguration()->isVisibleTo(&editor));
    EXPECT_EQ(editor.systemPrompt()->toPlainText(), QStringLiteral("你是医生，患者{age}岁"));
    EXPECT_EQ(editor.userPrompt(), QStringLiteral("用户"));
    editor.leaveSystemPrompt();
    EXPECT_TRUE(sent.isEmpty());
    editor.systemPrompt()->setPlainText(QStringLiteral("新的提示"));
    editor.leaveSystemPrompt();
    EXPECT_EQ(sent, (Sent{{QStringLiteral("sys_prompt_update"), QStringLiteral("新的提示")}}));

    client::DialogPromptsEditor bare([](const QString&, const QString&) {});
    bare.setConfiguration(configuration(std::nullopt));
    EXPECT_TRUE(bare.systemPrompt()->toPlainText().isEmpty());
}

// In a tall panel the heading, the prompt field and the model fields stay together at the top.
TEST_F(DialogPromptsEditorTest, TheFieldsStayTogetherAtTheTopOfATallPanel) {
    editor.setConfiguration(configuration(QStringLiteral("你是一名精神科医生。")));
    editor.setModels(models(QStringLiteral("m-a"), {QStringLiteral("m-a")}));
    editor.resize(380, 900);
    editor.show();
    ASSERT_TRUE(testing_support::waitUntil([this] { return editor.temperature()->isVisible(); }));
    QCoreApplication::processEvents();
    const auto top = [this](const QWidget* w) { return w->mapTo(&editor, QPoint(0, 0)).y(); };
    const QWidget* field = editor.systemPrompt();
    EXPECT_LE(top(field), 60) << "under the heading";
    EXPECT_LE(top(editor.temperature()) - (top(field) + field->height()), 30);
    EXPECT_LE(top(editor.modelMenu()) - top(editor.temperature()), 100);
}

// Filled, the fields lose their hints: each value keeps a label on its own row.
TEST_F(DialogPromptsEditorTest, TheTemperatureAndTheModelNameAreLabelled) {
    editor.setModels(models(QStringLiteral("m-a"), {QStringLiteral("m-a")}));
    editor.resize(380, 600);
    editor.show();
    ASSERT_TRUE(testing_support::waitUntil([this] { return editor.temperature()->isVisible(); }));
    QCoreApplication::processEvents();
    struct Case {
        QString label;
        const QLineEdit* field;
        QString value;
    };
    const Case cases[] = {
        {QStringLiteral("模型温度："), editor.temperature(), QStringLiteral("0.5")},
        {QStringLiteral("模型名称："), editor.modelName(), QStringLiteral("m-a")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(c.field->text(), c.value);
        const QLabel* label = nullptr;
        for (const QLabel* l : editor.findChildren<QLabel*>()) {
            if (l->text() == c.label && l->isVisible()) label = l;
        }
        ASSERT_NE(label, nullptr);
        const QRect at(label->mapTo(&editor, QPoint(0, 0)), label->size());
        const QRect field(c.field->mapTo(&editor, QPoint(0, 0)), c.field->size());
        EXPECT_LE(at.right(), field.left()) << "before its field";
        EXPECT_TRUE(at.center().y() >= field.top() && at.center().y() <= field.bottom())
            << "on its field's row";
    }
}

}  // namespace
