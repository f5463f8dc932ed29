#include "client/features/dashboard/dashboard_headers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"

namespace client {

SloganHeader::SloganHeader(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 8);
    column->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch();
    auto* icon = new QLabel(this);
    icon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("science"), framework::AppColors::mainColor(), 36));
    titleRow->addWidget(icon);
    auto* title = new QLabel(kTitle, this);
    title->setStyleSheet(QStringLiteral("font-size: 32px; font-weight: 900; color: %1;")
                             .arg(framework::AppColors::mainColor().name()));
    titleRow->addWidget(title);
    titleRow->addStretch();
    column->addLayout(titleRow);
    auto* slogan = new QLabel(QStringLiteral("AI 驱动的科研数据管理"), this);
    slogan->setAlignment(Qt::AlignCenter);
    slogan->setStyleSheet(QStringLiteral("font-size: 15px; color: #475569;"));
    column->addWidget(slogan);
}

SectionHeader::SectionHeader(QString title, std::function<void()> action, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 4, 4);
    auto* label = new QLabel(std::move(title), this);
    label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600; color: #0F172A;"));
    row->addWidget(label);
    row->addStretch();
    auto* more = _more = new QPushButton(QStringLiteral("查看更多"), this);
    more->setFlat(true);
    more->setCursor(Qt::PointingHandCursor);
    more->setStyleSheet(QStringLiteral("color: %1;").arg(framework::AppColors::mainColor().name()));
    connect(more, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    row->addWidget(more);
}

}  // namespace client
