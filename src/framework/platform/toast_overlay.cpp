#include "framework/platform/toast_overlay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace framework {

namespace {
constexpr int kToastTopMargin = 16;
constexpr int kToastIconSize = 20;
}  // namespace

ToastCard::ToastCard(const QString& text, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("toastCard"));
    const ThemeTokens& t = AppTheme::tokens();
    outline(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 8, 8);
    layout->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxInformation)
                        .pixmap(kToastIconSize, kToastIconSize));
    // Wrapped, a word wider than the card broken inside it, and cut with an ellipsis after
    // kMaxLines lines, so no part of the text runs past the card or the card past the window.
    _text = new ElidedLabel(text, kMaxLines, this);
    _text->setAlignment(Qt::AlignCenter);
    _text->setStyleSheet(QStringLiteral("font-size: 16px;"));
    _close = new QToolButton(this);
    _close->setIcon(kitIcon(QStringLiteral("close"), t.kit.grey, 16));
    _close->setAutoRaise(true);
    _close->setToolTip(QStringLiteral("关闭"));
    // A passing message never takes the keyboard: when a focused control goes (a card removed
    // by the action that raised the toast), the focus stays in the page, not on this button.
    _close->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(icon);
    layout->addWidget(_text, 1);
    layout->addWidget(_close);
    connect(_close, &QToolButton::clicked, this, &ToastCard::dismiss);
    _autoClose = new QTimer(this);
    _autoClose->setSingleShot(true);
    connect(_autoClose, &QTimer::timeout, this, &ToastCard::dismiss);
    _autoClose->start(kAutoCloseMs);
}

QString ToastCard::text() const { return _text->fullText(); }

void ToastCard::renew() {
    if (_dismissed) return;
    _autoClose->start(kAutoCloseMs);
    outline(true);
    QTimer::singleShot(kFlashMs, this, [this] { outline(false); });
    Q_EMIT renewed();
}

void ToastCard::outline(bool flashing) {
    const ThemeTokens& t = AppTheme::tokens();
    setStyleSheet(QStringLiteral("#toastCard { background: %1; border-radius: 8px; "
                                 "border: %2px solid %3; }")
                      .arg(t.kit.white.name())
                      .arg(flashing ? 3 : 1)
                      .arg(t.primaryColor.name()));
}

void ToastCard::dismiss() {
    if (_dismissed) return;
    _dismissed = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

ToastOverlay::ToastOverlay(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("toastOverlay"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    window->installEventFilter(this);
    hide();
}

ToastOverlay* ToastOverlay::of(QWidget* widget) {
    QWidget* window = widget->window();
    if (auto* existing = window->findChild<ToastOverlay*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new ToastOverlay(window);
}

void ToastOverlay::keepAbove(QWidget* window) {
    if (!window) return;
    if (auto* existing = window->findChild<ToastOverlay*>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->raise();
    }
}

ToastCard* ToastOverlay::showToast(const QString& text) {
    auto* card = new ToastCard(text, this);
    layout()->addWidget(card);
    card->show();
    connect(card, &ToastCard::closed, this, [this] {
        // The card leaves the column now; its deletion follows.
        QTimer::singleShot(0, this, &ToastOverlay::place);
    });
    show();
    place();
    return card;
}

QList<ToastCard*> ToastOverlay::toasts() const {
    QList<ToastCard*> shown;
    for (ToastCard* card : findChildren<ToastCard*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!card->isHidden()) shown << card;
    }
    return shown;
}

bool ToastOverlay::event(QEvent* event) {
    // A card's text takes its lines once the card has its width: the column grows to them.
    if (event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay::place() {
    if (toasts().isEmpty()) {
        hide();
        return;
    }
    const QWidget* window = parentWidget();
    const int width = std::min(window->width() - 2 * kToastTopMargin, 480);
    // Wrapped texts make the column's height depend on its width.
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width)
                                                     : layout()->sizeHint().height();
    resize(width, height);
    move((window->width() - width) / 2, kToastTopMargin);
    raise();
}

}  // namespace framework
