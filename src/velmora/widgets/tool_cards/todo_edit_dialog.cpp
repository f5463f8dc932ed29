#include "velmora/widgets/tool_cards/todo_edit_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "velmora/records/todo_item.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

TodoEditDialog::TodoEditDialog(const TodoItem& item, QWidget* parent) : ModalLayerDialog(parent) {
    const QString heading = QStringLiteral("编辑待办");
    setWindowTitle(heading);
    setModal(true);
    panel()->setFixedWidth(420);
    auto* column = new QVBoxLayout(panel());
    QLabel* title = plainTextLabel(heading, this, false);
    title->setProperty("kitRole", "dialogTitle");
    column->addWidget(title);
    const auto caption = [&](const QString& text) {
        column->addWidget(plainTextLabel(text, this, false));
    };
    caption(QStringLiteral("标题"));
    _title = new QLineEdit(item.content, this);
    column->addWidget(_title);
    caption(QStringLiteral("描述"));
    _description = new QPlainTextEdit(item.description.value_or(QString()), this);
    // Tab moves on to the time field instead of typing a tab into the description.
    _description->setTabChangesFocus(true);
    const int line = QFontMetrics(_description->font()).lineSpacing();
    _description->setMinimumHeight(line * 2 + 12);
    _description->setMaximumHeight(line * 4 + 12);
    column->addWidget(_description);
    caption(QStringLiteral("时间"));
    _time = new QLineEdit(item.dueAt ? item.dueAt->toString(Qt::ISODate) : QString(), this);
    _time->setPlaceholderText(QStringLiteral("2026-05-22T21:00:00+08:00"));
    column->addWidget(_time);
    caption(QStringLiteral("优先级"));
    _priority = new QLineEdit(item.priority.value_or(QString()), this);
    _priority->setPlaceholderText(QStringLiteral("low / normal / high / urgent"));
    column->addWidget(_priority);
    QLabel* note = plainTextLabel(
        QStringLiteral("时间暂用 ISO-8601 文本输入，后续阶段接入日期选择器。"), this, false);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(chatScheme().onSurfaceVariant)));
    column->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("取消"), this);
    _save = new QPushButton(QStringLiteral("保存"), this);
    _save->setDefault(true);
    buttons->addWidget(_cancel);
    buttons->addWidget(_save);
    column->addLayout(buttons);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_save, &QPushButton::clicked, this, &QDialog::accept);
    _title->setFocus();
}

}  // namespace velmora
