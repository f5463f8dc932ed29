#include "agent/studio/template_edit_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "agent/agent_logging.h"
#include "framework/widgets/dialogs.h"

namespace agent {

framework::CommonAlertDialog* showTextEditPopup(QWidget* context, const QString& text,
                                                std::function<bool(const QString&)> onSubmit,
                                                int minLines) {
    auto* field = new QPlainTextEdit(text);
    field->setObjectName(QStringLiteral("textEditField"));
    QWidget* window = context ? context->window() : nullptr;
    if (minLines > 1 && window) {
        field->setMinimumSize(window->width() * 8 / 10, window->height() * 6 / 10);
    } else {
        field->setFixedSize(300, 60);
    }
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    auto* heading = new QLabel(QStringLiteral("编辑"), title);
    heading->setStyleSheet(QStringLiteral("font-weight:bold;color:#438AFF;"));
    row->addWidget(heading, 1);
    auto* close = new QPushButton(QStringLiteral("✕"), title);
    close->setObjectName(QStringLiteral("textEditClose"));
    close->setFlat(true);
    row->addWidget(close);
    auto* submit = new QPushButton(QStringLiteral("提交"));
    submit->setObjectName(QStringLiteral("textEditSubmit"));
    auto* dialog = new framework::CommonAlertDialog(field, {submit}, title, window);
    dialog->setObjectName(QStringLiteral("textEditDialog"));
    dialog->setDismissible(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    QObject::connect(submit, &QPushButton::clicked, dialog,
                     [dialog, field, onSubmit = std::move(onSubmit)] {
                         const QString value = field->toPlainText();
                         qCDebug(lcAgent).noquote() << "template text edit:" << value.left(200);
                         if (onSubmit && !onSubmit(value)) return;
                         dialog->pop();
                     });
    dialog->open();
    return dialog;
}

}  // namespace agent
