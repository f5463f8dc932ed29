#include "chat/widgets/chat.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "chat/widgets/chat_list.h"
#include "chat/widgets/message/message_widget.h"
#include "chat/widgets/message/text_message_widgets.h"
#include "chat/widgets/state/styled_label.h"
#include "chat/widgets/unread_header.h"
#include "models/messages/message_body.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_messages.h"

namespace chat {

namespace {

// The text length a row's estimate goes by.
qsizetype textLengthOf(const models::MessageBody& message) {
    if (const auto* text = dynamic_cast<const models::TextMessage*>(&message))
        return text->content.size();
    if (const auto* stream = dynamic_cast<const models::StreamTextMessage*>(&message))
        return stream->content.size();
    if (const auto* markdown = dynamic_cast<const models::MarkdownMessage*>(&message))
        return markdown->content.value_or(QString()).size();
    return 0;
}

}  // namespace

Chat::Chat(ChatContext context, QWidget* parent)
    : QWidget(parent),
      _context(std::move(context)),
      _list(new ChatList(this)),
      _empty(new QLabel),
      _stack(new QStackedLayout),
      _column(new QVBoxLayout(this)),
      _gap(new QWidget) {
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    _empty->setText(_context.l10n.emptyChatPlaceholder);
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    _empty->setContentsMargins(24, 0, 24, 0);
    applyTextStyle(_empty, _context.theme.emptyChatTextStyle);
    _stack->addWidget(_empty);
    _stack->addWidget(_list);
    _column->addLayout(_stack, 1);
    _column->addWidget(_gap);
    setBottomGap(60);
    _list->viewport()->installEventFilter(this);
    // Here rather than inside the first answer's first frame.
    warmUpTextMessages(_context.theme);
}

Chat::~Chat() {
    // The viewport's last events would reach the filter while the list is half destroyed.
    _list->viewport()->removeEventFilter(this);
    // The list's rows are this delegate's widgets: they go before it does.
    delete _list;
}

int Chat::maxBubbleWidthFor(int width) { return int(std::floor(std::min(0.78 * width, 1000.0))); }

void Chat::setMessages(const QList<std::shared_ptr<models::MessageBody>>& newestFirst) {
    _messages = newestFirst;
    if (!_messages.isEmpty()) {
        _entries = calculateChatMessages(_messages, _context.user.id).entries;
        _list->setEntries(_entries, _context.user.id);
    }
    _stack->setCurrentWidget(_messages.isEmpty() ? static_cast<QWidget*>(_empty) : _list);
}

void Chat::messageChanged(const QString& id) { _list->touchMessage(id); }

void Chat::setUser(const models::MessageUser& user) {
    if (user.id == _context.user.id) {
        _context.user = user;
        return;
    }
    _context.user = user;
    setMessages(_messages);
    _list->entryModel().touchAll();
}

void Chat::setBottomWidget(QWidget* widget) {
    if (widget == _bottom) return;
    if (_bottom) {
        _bottom->hide();
        _bottom->deleteLater();
    }
    _bottom = widget;
    if (widget) _column->addWidget(widget);
    _gap->setVisible(!widget);
}

void Chat::setBottomGap(double gap) { _gap->setFixedHeight(qRound(gap)); }

void Chat::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int width = maxBubbleWidthFor(_list->viewport()->width());
    if (width == _maxBubbleWidth) return;
    _maxBubbleWidth = width;
    _list->entryModel().touchAll();
}

bool Chat::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _list->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* Chat::createWidget(int kind, QWidget* parent) {
    if (kind == ChatEntryModel::dateHeaderKind) {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(_context.theme.dateHeaderMargin);
        applyTextStyle(label, _context.theme.dateHeaderTextStyle);
        return label;
    }
    if (kind == ChatEntryModel::spacerKind) {
        auto* spacer = new QWidget(parent);
        spacer->setFixedHeight(12);
        return spacer;
    }
    if (kind == ChatEntryModel::unreadHeaderKind) return new UnreadHeader(_context, 0, parent);
    return new MessageWidget(parent);
}

void Chat::bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) {
    const ChatEntry& entry = _list->entryModel().entry(index.row());
    if (const auto* header = std::get_if<DateHeader>(&entry)) {
        static_cast<QLabel*>(widget)->setText(header->text);
    } else if (const auto* spacer = std::get_if<MessageSpacer>(&entry)) {
        widget->setFixedHeight(spacer->height);
    } else if (const auto* unread = std::get_if<UnreadHeaderData>(&entry)) {
        static_cast<UnreadHeader*>(widget)->setMarginTop(unread->marginTop);
    } else if (const auto* message = std::get_if<MessageEntry>(&entry)) {
        MessageWidgetValues values;
        values.message = message->message;
        values.maxBubbleWidth = maxBubbleWidthFor(_list->viewport()->width());
        values.nextMessageInGroup = message->nextMessageInGroup;
        values.showName = message->showName;
        values.onTap = [this](const std::shared_ptr<models::MessageBody>& m) {
            if (_onTap) _onTap(m);
        };
        values.onDoubleTap = [this](const std::shared_ptr<models::MessageBody>& m) {
            if (_onDoubleTap) _onDoubleTap(m);
        };
        static_cast<MessageWidget*>(widget)->setValues(std::move(values), _context);
    }
}

void Chat::releaseWidget(QWidget*, QVariantHash&) {
    // A message row keeps its content: bound again to the same message it only redraws.
}

int Chat::estimateHeight(const QModelIndex& index, int width) const {
    const ChatEntry& entry = _list->entryModel().entry(index.row());
    if (std::holds_alternative<DateHeader>(entry)) return 64;
    if (const auto* spacer = std::get_if<MessageSpacer>(&entry)) return spacer->height;
    if (const auto* unread = std::get_if<UnreadHeaderData>(&entry))
        return int(unread->marginTop) + 56;
    const auto& message = std::get<MessageEntry>(entry).message;
    if (!message) return 4;
    const int perLine = std::max(1, (maxBubbleWidthFor(width) - 40) / 16);
    const qsizetype lines = 1 + textLengthOf(*message) / perLine;
    return int(36 + 24 * std::min<qsizetype>(lines, 400));
}

}  // namespace chat
