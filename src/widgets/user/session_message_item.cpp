#include "widgets/user/session_message_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/models/chat/prompt_item_data.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/containers.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"
#include "widgets/user/session_message_content.h"

namespace widgets {

namespace {

// A box with rounded corners (radius 8) around a column, drawn by the style sheet.
QFrame* roundedMessageBox(const QString& name, const QString& look) {
    auto* box = new QFrame;
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("#%1 { %2 border-radius: 8px; }").arg(name, look));
    return box;
}

QWidget* toolResult(const QString& content, QWidget** shown) {
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    QFrame* box = roundedMessageBox(
        QStringLiteral("toolResult"),
        QStringLiteral("border: 1px solid %1;").arg(t.scheme.outlineVariant.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* icon = new QLabel(box);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("build"), t.scheme.onSurfaceVariant, 16,
                                             box->devicePixelRatioF()));
    header->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("工具调用结果"), box);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title);
    header->addStretch(1);
    column->addLayout(header);
    QLabel* text = sessionPlainText(content);
    text->setObjectName(QStringLiteral("messageContent"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont code = text->font();
    code.setFamilies(QStringList{codeFontFamily()} + code.families());  // CJK still falls back
    text->setFont(code);
    column->addWidget(text);
    *shown = text;
    return box;
}

QWidget* otherMessage(const QString& content, QWidget** shown) {
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    QColor tint = t.primaryColor;
    tint.setAlpha(20);
    QFrame* box =
        roundedMessageBox(QStringLiteral("otherMessage"),
                          QStringLiteral("background: %1;").arg(tint.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 6, 10, 6);
    QLabel* text = sessionPlainText(content);
    text->setObjectName(QStringLiteral("messageContent"));
    QFont small = text->font();
    small.setItalic(true);
    small.setPixelSize(12);
    text->setFont(small);
    text->setStyleSheet(
        QStringLiteral("color: %1;").arg(t.scheme.onSurfaceVariant.name(QColor::HexArgb)));
    column->addWidget(text);
    *shown = text;
    return box;
}

}  // namespace

SessionMessageItem::SessionMessageItem(const framework::PromptItemData& item, QWidget* parent)
    : QWidget(parent), _role(item.role) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (_role == QLatin1String("user")) {
        _content = sessionMessageContent(item.content, framework::AppTheme::tokens().kit.white);
        _box = new framework::UserContainer(_content);
        row->addStretch(1);
        row->addWidget(_box, 0, Qt::AlignRight);
    } else if (_role == QLatin1String("assistant")) {
        _content = sessionMessageContent(item.content);
        _box = new framework::AssistantContainer(_content);
        row->addWidget(_box, 0, Qt::AlignLeft);
        row->addStretch(1);
    } else if (_role == QLatin1String("tool")) {
        _box = toolResult(item.content, &_content);
        row->addWidget(_box, 0, Qt::AlignLeft);
        row->addStretch(1);
    } else {
        _box = otherMessage(item.content, &_content);
        row->addStretch(1);
        row->addWidget(_box);
        row->addStretch(1);
    }
}

// A box takes at most 85 % of the row, so the other side stays recognisable.
void SessionMessageItem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _box->setMaximumWidth(qMax(80, width() * 85 / 100));
}

}  // namespace widgets
