#include "client/features/common/research_user_mode_shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"

namespace client {

namespace {

QWidget* modeHeroCard(const QString& title, const QString& subtitle, QWidget* parent) {
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("modeHeroCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#modeHeroCard { background: qlineargradient(x1:0, y1:0,"
                       " x2:1, y2:0, stop:0 #2563EB, stop:1 #38BDF8);"
                       " border-radius: 20px; }"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(20, 16, 20, 16);
    auto* tile = new QLabel(card);
    tile->setFixedSize(48, 48);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.2); border-radius: 12px;"));
    tile->setPixmap(framework::kitIconPixmap(QStringLiteral("face"), Qt::white, 28));
    row->addWidget(tile);
    auto* texts = new QVBoxLayout;
    auto* heading = new QLabel(title, card);
    heading->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: bold;"));
    texts->addWidget(heading);
    auto* sub = new QLabel(subtitle, card);
    sub->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.85);"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    return card;
}

}  // namespace

ResearchUserModeShell::ResearchUserModeShell(QString title, QString subtitle, QWidget* child,
                                             QList<QWidget*> actions, std::function<void()> onExit,
                                             QWidget* parent)
    : QWidget(parent), _exit(new QPushButton(QStringLiteral("退出"))) {
    setObjectName(QStringLiteral("userModeShell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("userModeBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#userModeBar { background: #0F172A; }"));
    bar->setFixedHeight(64);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(20, 0, 20, 0);
    auto* badge = new QLabel(QStringLiteral("用户模式"), bar);
    badge->setStyleSheet(
        QStringLiteral("color: white; background: rgba(255,255,255,0.16);"
                       " border-radius: 10px; padding: 4px 10px;"));
    barRow->addWidget(badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* titleLabel = new QLabel(title, bar);
    titleLabel->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: bold;"));
    titles->addWidget(titleLabel);
    auto* subtitleLabel = new QLabel(subtitle, bar);
    subtitleLabel->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.7); font-size: 12px;"));
    titles->addWidget(subtitleLabel);
    barRow->addLayout(titles, 1);
    for (QWidget* action : actions) {
        action->setParent(bar);
        barRow->addWidget(action);
    }
    _exit->setParent(bar);
    _exit->setObjectName(QStringLiteral("userModeExit"));
    _exit->setFlat(true);
    _exit->setIcon(framework::kitIcon(QStringLiteral("lock_open"), Qt::white, 18));
    _exit->setStyleSheet(QStringLiteral("color: white;"));
    connect(_exit, &QPushButton::clicked, this, [onExit = std::move(onExit)] {
        if (onExit) onExit();
    });
    barRow->addWidget(_exit);
    column->addWidget(bar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 20, 24, 20);
    body->setSpacing(16);
    body->addWidget(modeHeroCard(title, subtitle, this));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("userModePanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral(
        "#userModePanel { background: rgba(255,255,255,0.96); border-radius: 20px; }"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(child);
    body->addWidget(panel, 1);
    column->addLayout(body, 1);
}

void ResearchUserModeShell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, QColor(0xEF, 0xF6, 0xFF));
    backdrop.setColorAt(1, QColor(0xF8, 0xFA, 0xFC));
    p.fillRect(rect(), backdrop);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3B, 0x82, 0xF6, 40));
    p.drawEllipse(QRectF(width() - 260, 40, 220, 220));
    p.setBrush(QColor(0x14, 0xB8, 0xA6, 40));
    p.drawEllipse(QRectF(-40, height() - 220, 180, 180));
}

}  // namespace client
