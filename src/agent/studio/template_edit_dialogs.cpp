#include "agent/studio/template_edit_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "agent/agent_logging.h"
#include "agent/dataset/dataset_edit_widget.h"
#include "framework/models/lobby/option_item.h"
#include "framework/widgets/dialogs.h"
#include "models/assistant/agent_flow_item_data.h"

namespace agent {

namespace {

// The shared frame: "编辑" with a close button, the content and "提交". `onSubmit` answers whether
// the dialog may close; `onClose` runs when the close button closes it.
framework::CommonAlertDialog* editDialog(QWidget* context, QWidget* content,
                                         std::function<bool()> onSubmit,
                                         std::function<void()> onClose = {}) {
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    auto* heading = new QLabel(QStringLiteral("编辑"), title);
    heading->setStyleSheet(QStringLiteral("font-weight:bold;color:#438AFF;"));
    row->addWidget(heading, 1);
    auto* close = new QPushButton(QStringLiteral("✕"), title);
    close->setObjectName(QStringLiteral("textEditClose"));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
    row->addWidget(close);
    auto* submit = new QPushButton(QStringLiteral("提交"));
    submit->setObjectName(QStringLiteral("textEditSubmit"));
    QWidget* window = context ? context->window() : nullptr;
    auto* dialog = new framework::CommonAlertDialog(content, {submit}, title, window);
    dialog->setObjectName(QStringLiteral("textEditDialog"));
    dialog->setDismissible(false);
    dialog->setLayerIfWindowShown();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog, onClose = std::move(onClose)] {
        if (onClose) onClose();
        dialog->pop();
    });
    QObject::connect(submit, &QPushButton::clicked, dialog,
                     [dialog, onSubmit = std::move(onSubmit)] {
                         if (onSubmit && !onSubmit()) return;
                         dialog->pop();
                     });
    // The callbacks reach into the caller's document: the dialog goes with its caller.
    if (context) {
        QObject::connect(context, &QObject::destroyed, dialog, [dialog] {
            dialog->hide();
            dialog->deleteLater();
        });
    }
    dialog->open();
    return dialog;
}

// A text box between `minLines` and `maxLines` lines high.
QPlainTextEdit* linesField(const QString& text, int minLines, int maxLines, const char* name) {
    auto* field = new QPlainTextEdit(text);
    field->setObjectName(QString::fromLatin1(name));
    field->setTabChangesFocus(true);
    const int line = field->fontMetrics().lineSpacing();
    const int frame =
        2 * (field->frameWidth() + static_cast<int>(field->document()->documentMargin()));
    field->setMinimumHeight(minLines * line + frame);
    field->setMaximumHeight(maxLines * line + frame);
    return field;
}

QLabel* caption(const QString& text, bool bold) {
    auto* label = new QLabel(text);
    if (bold) label->setStyleSheet(QStringLiteral("font-weight:bold;"));
    return label;
}

// A scrolling column, 400 wide and as high as the window, with 10 between rows.
QWidget* fieldColumn(QWidget* context, QVBoxLayout** column) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    *column = new QVBoxLayout(inner);
    (*column)->setSpacing(10);
    scroll->setWidget(inner);
    QWidget* window = context ? context->window() : nullptr;
    scroll->setFixedWidth(400);
    if (window) scroll->setMinimumHeight(window->height() * 6 / 10);
    return scroll;
}

QLineEdit* oneLine(const QString& text, const char* name) {
    auto* field = new QLineEdit(text);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

}  // namespace

framework::CommonAlertDialog* showTextEditPopup(QWidget* context, const QString& text,
                                                std::function<bool(const QString&)> onSubmit,
                                                int minLines) {
    auto* field = new QPlainTextEdit(text);
    field->setObjectName(QStringLiteral("textEditField"));
    // Tab reaches "提交", as in the other dialogs; a title or prompt takes no tab character.
    field->setTabChangesFocus(true);
    QWidget* window = context ? context->window() : nullptr;
    if (minLines > 1 && window) {
        field->setMinimumSize(window->width() * 8 / 10, window->height() * 6 / 10);
    } else {
        field->setFixedSize(300, 60);
    }
    return editDialog(context, field, [field, onSubmit = std::move(onSubmit)] {
        const QString value = field->toPlainText();
        qCDebug(lcAgent).noquote() << "template text edit:" << value.left(200);
        return !onSubmit || onSubmit(value);
    });
}

framework::CommonAlertDialog* showFlowEditPopup(QWidget* context, models::AgentFlowItemData& item,
                                                std::function<void()> onSubmit) {
    QVBoxLayout* column = nullptr;
    QWidget* content = fieldColumn(context, &column);
    QLineEdit* name = oneLine(item.name, "flowName");
    QPlainTextEdit* prompt = linesField(item.prompt, 2, 10, "flowPrompt");
    QPlainTextEdit* description = linesField(item.description, 5, 20, "flowDescription");
    column->addWidget(caption(QStringLiteral("名称"), true));
    column->addWidget(name);
    column->addWidget(caption(QStringLiteral("提示语"), false));
    column->addWidget(prompt);
    column->addWidget(caption(QStringLiteral("描述"), false));
    column->addWidget(description);
    column->addStretch(1);
    QObject::connect(name, &QLineEdit::textChanged, name,
                     [&item](const QString& text) { item.name = text; });
    QObject::connect(prompt, &QPlainTextEdit::textChanged, prompt,
                     [&item, prompt] { item.prompt = prompt->toPlainText(); });
    QObject::connect(description, &QPlainTextEdit::textChanged, description,
                     [&item, description] { item.description = description->toPlainText(); });
    const models::AgentFlowItemData opened = item;
    return editDialog(
        context, content,
        [onSubmit = std::move(onSubmit)] {
            if (onSubmit) onSubmit();
            return true;
        },
        [&item, opened] {
            item.name = opened.name;
            item.prompt = opened.prompt;
            item.description = opened.description;
        });
}

framework::CommonAlertDialog* showPropEditPopup(QWidget* context, framework::OptionItem& field,
                                                std::function<void()> onSubmit) {
    QVBoxLayout* column = nullptr;
    QWidget* content = fieldColumn(context, &column);
    QLineEdit* name = oneLine(field.text.value_or(QString()), "propName");
    QPlainTextEdit* explanation =
        linesField(field.subtext.value_or(QString()), 10, 20, "propExplanation");
    column->addWidget(caption(QStringLiteral("名称"), true));
    column->addWidget(name);
    column->addWidget(caption(QStringLiteral("提示语"), false));
    column->addWidget(explanation);
    column->addStretch(1);
    QObject::connect(name, &QLineEdit::textChanged, name,
                     [&field](const QString& text) { field.text = text; });
    QObject::connect(explanation, &QPlainTextEdit::textChanged, explanation,
                     [&field, explanation] { field.subtext = explanation->toPlainText(); });
    const std::optional<QString> openedText = field.text;
    const std::optional<QString> openedSubtext = field.subtext;
    return editDialog(
        context, content,
        [onSubmit = std::move(onSubmit)] {
            if (onSubmit) onSubmit();
            return true;
        },
        [&field, openedText, openedSubtext] {
            field.text = openedText;
            field.subtext = openedSubtext;
        });
}

framework::CommonAlertDialog* showRagCodesEditPopup(QWidget* context,
                                                    std::shared_ptr<models::DatasetApi> api,
                                                    const QString& codes,
                                                    std::function<void(const QString&)> onSubmit) {
    auto kept = std::make_shared<QString>(codes);
    auto* picker = new DatasetEditWidget(std::move(api), codes,
                                         [kept](const QString& chosen) { *kept = chosen; });
    picker->setObjectName(QStringLiteral("ragCodesPicker"));
    QWidget* window = context ? context->window() : nullptr;
    if (window) picker->setMinimumWidth(window->width() * 8 / 10);
    picker->setFixedHeight(300);
    return editDialog(context, picker, [kept, onSubmit = std::move(onSubmit)] {
        qCDebug(lcAgent).noquote() << "template knowledge bases:" << *kept;
        if (onSubmit) onSubmit(*kept);
        return true;
    });
}

}  // namespace agent
