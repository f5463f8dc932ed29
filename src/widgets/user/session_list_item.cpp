#include "widgets/user/session_list_item.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/focus_ring_paint.h"
#include "framework/widgets/containers.h"
#include "widgets/user/session_time_text.h"

namespace widgets {

namespace {

// Room around the card for the focus ring.
constexpr int kItemFocusMargin = 3;

}  // namespace

SessionListItem::SessionListItem(const models::UserSession& session, bool selected, qint64 nowMs,
                                 QWidget* parent)
    : QAbstractButton(parent), _sessionId(session.id), _selected(selected) {
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    setText(session.title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(session.title);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new QLabel(body);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("chat_bubble_outline"),
                                             selected ? t.primaryColor : t.kit.grey600, 20,
                                             devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _title = new framework::ElidedLabel(session.title, 1, body);
    QFont titleFont = _title->font();
    titleFont.setPixelSize(14);
    titleFont.setBold(selected);
    _title->setFont(titleFont);
    if (selected) {
        _title->setStyleSheet(
            QStringLiteral("color: %1;").arg(t.primaryColor.name(QColor::HexArgb)));
    }
    texts->addWidget(_title);
    if (!session.message.isEmpty()) {
        _message = new framework::ElidedLabel(session.message, 1, body);
        QFont small = _message->font();
        small.setPixelSize(12);
        _message->setFont(small);
        _message->setStyleSheet(
            QStringLiteral("color: %1;").arg(t.kit.grey600.name(QColor::HexArgb)));
        texts->addWidget(_message);
    }
    row->addLayout(texts, 1);

    _time = new QLabel(sessionTimeAgo(session.createTime, nowMs), body);
    QFont timeFont = _time->font();
    timeFont.setPixelSize(11);
    _time->setFont(timeFont);
    _time->setStyleSheet(QStringLiteral("color: %1;").arg(t.kit.grey.name(QColor::HexArgb)));
    row->addWidget(_time, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kItemFocusMargin, kItemFocusMargin, kItemFocusMargin,
                               kItemFocusMargin);
    layout->addWidget(
        new framework::CommonContainer(body, 0, {.padding = 10, .selected = selected}));
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SessionListItem::sizeHint() const { return layout()->sizeHint(); }

QSize SessionListItem::minimumSizeHint() const { return layout()->minimumSize(); }

void SessionListItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    framework::paintFocusRing(painter, *this, 7);
}

void SessionListItem::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace widgets
