#include "agent_benches/scholar/page/scholar_restore_banner.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace agent_benches {

ScholarRestoreBanner::ScholarRestoreBanner(bool chatHasMessages, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("scholarRestoreBanner"));
    if (!chatHasMessages) {
        hide();
        deleteLater();
        return;
    }
    const auto& scheme = framework::AppTheme::tokens().scheme;
    setStyleSheet(QStringLiteral("#scholarRestoreBanner { background: %1; border: 1px solid %2;"
                                 " border-radius: 16px; }")
                      .arg(scheme.surfaceContainerHigh.name(), scheme.outlineVariant.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 14, 6);
    row->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("history"), scheme.onSurfaceVariant, 16,
                                             devicePixelRatioF()));
    row->addWidget(icon);
    auto* text = new QLabel(QStringLiteral("已恢复该项目的上次会话"), this);
    QFont small = text->font();
    small.setPointSizeF(small.pointSizeF() * 0.86);
    text->setFont(small);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    row->addWidget(text);
    _timer.setSingleShot(true);
    _timer.setInterval(kVisibleMs);
    connect(&_timer, &QTimer::timeout, this, &ScholarRestoreBanner::fadeOut);
    _timer.start();
}

void ScholarRestoreBanner::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    fadeOut();
}

void ScholarRestoreBanner::fadeOut() {
    if (_fade) return;
    _timer.stop();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    _fade = new QPropertyAnimation(effect, "opacity", this);
    _fade->setDuration(kFadeMs);
    _fade->setStartValue(1.0);
    _fade->setEndValue(0.0);
    connect(_fade, &QPropertyAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    _fade->start();
}

}  // namespace agent_benches
