#include "client/app/shell/sidebar_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/extensions/app_locale.h"

namespace client {

namespace {

// The app mark, drawn: the icon files are not part of this build's assets.
class AppMark : public QWidget {
public:
    explicit AppMark(QWidget* parent) : QWidget(parent) { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(framework::AppColors::mainColor());
        p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 12, 12);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(24);
        font.setBold(true);
        p.setFont(font);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("M"));
    }
};

}  // namespace

SidebarHeader::SidebarHeader(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 8);
    row->setSpacing(8);
    row->addWidget(new AppMark(this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("sidebarTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: #0F172A;"));
    column->addWidget(title);
    auto* maker = new QLabel(QStringLiteral("MorvaNet"), this);
    maker->setStyleSheet(QStringLiteral("font-size: 11px; color: #64748B;"));
    column->addWidget(maker);
    row->addLayout(column, 1);
    title->setText(framework::Config::appName + framework::AppLocale::l10n(*this).researcher());
}

}  // namespace client
