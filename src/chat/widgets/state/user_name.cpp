#include "chat/widgets/state/user_name.h"

#include <QFontMetrics>
#include <QPainter>

#include "chat/widgets/chat_utils.h"
#include "chat/widgets/state/chat_theme.h"

namespace chat {

namespace {
constexpr int kBelow = 6;
}

UserName::UserName(const models::MessageUser& user, const ChatTheme& theme, QWidget* parent)
    : QWidget(parent), _text(getUserName(user)), _color(getUserAvatarNameColor(user)) {
    setFont(theme.userNameTextStyle.font(font()));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A name made without a parent is shown by the layout that takes it: showing it now would
    // open it as a window of its own.
    if (_text.isEmpty())
        hide();
    else if (parent)
        show();
}

QSize UserName::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(_text), metrics.height() + kBelow};
}

QSize UserName::minimumSizeHint() const { return {0, sizeHint().height()}; }

void UserName::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(_color);
    const QFontMetrics metrics(font());
    const QString shown = metrics.elidedText(_text, Qt::ElideRight, width());
    painter.drawText(QRect(0, 0, width(), height() - kBelow), Qt::AlignLeft | Qt::AlignVCenter,
                     shown);
}

}  // namespace chat
