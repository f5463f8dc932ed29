#include "chat/widgets/message/message_content.h"

#include <QLayoutItem>
#include <QVBoxLayout>

#include "models/messages/message_body.h"

namespace chat {

MessageContent::MessageContent(ChatContext context, QMargins padding, QWidget* parent)
    : QWidget(parent), _context(std::move(context)), _column(new QVBoxLayout(this)) {
    // Paints nothing itself and keeps its children at the top when it grows.
    setAttribute(Qt::WA_StaticContents);
    _column->setContentsMargins(padding);
    _column->setSpacing(0);
    // Left only: a column aligned at the top takes the height its children need at their widest,
    // not at the width the bubble gives them, and cuts off a wrapped text's lower lines.
    _column->setAlignment(Qt::AlignLeft);
}

void MessageContent::setContext(const ChatContext& context) {
    if (!_context.differs(context)) return;
    _context = context;
    rebuild();
}

void MessageContent::refresh() {
    if (_column->count() > 0 && updateInPlace()) return;
    rebuild();
}

void MessageContent::rebuild() {
    clear();
    build(_column);
}

bool MessageContent::isOwn(const models::MessageBody& message) const {
    return message.author.id == _context.user.id;
}

void MessageContent::clear() {
    while (QLayoutItem* item = _column->takeAt(0)) {
        // Later, not now: the press that asked for the redraw may come from one of them.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace chat
