#include "chat/widgets/unread_header.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "chat/widgets/state/chat_theme.h"
#include "chat/widgets/state/styled_label.h"

namespace chat {

namespace {

constexpr int kMarginBelow = 24;

}  // namespace

UnreadHeader::UnreadHeader(const ChatContext& context, double marginTop, QWidget* parent)
    : QWidget(parent), _label(new QLabel(context.l10n.unreadMessagesLabel)) {
    _label->setObjectName(QStringLiteral("unreadHeaderLabel"));
    _label->setAlignment(Qt::AlignCenter);
    _label->setTextFormat(Qt::PlainText);
    _label->setContentsMargins(20, 8, 20, 8);
    _label->setAutoFillBackground(true);
    QPalette palette = _label->palette();
    palette.setColor(QPalette::Window, context.theme.unreadHeaderBackground);
    _label->setPalette(palette);
    applyTextStyle(_label, context.theme.unreadHeaderTextStyle);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addWidget(_label);
    setMarginTop(marginTop);
}

void UnreadHeader::setMarginTop(double marginTop) {
    layout()->setContentsMargins(0, int(std::lround(marginTop)), 0, kMarginBelow);
}

}  // namespace chat
