#include "framework/screen/welcome/welcome_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/config/config.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"

namespace framework {

WelcomePage::WelcomePage(QWidget* parent) : QWidget(parent) {
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(100);
    _greeting = new QLabel(Config::appName + QStringLiteral("欢迎您！"), content);
    _greeting->setAlignment(Qt::AlignCenter);
    _greeting->setStyleSheet(QStringLiteral("color: #438AFF; font-size: 24px; font-weight: 700;"));
    column->addWidget(_greeting);
    column->addSpacing(24);
    column->addWidget(new AppIconWidget(AppIconWidget::appIcon, content));
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new CommonContainer(content, 0, {.margin = 10}));
}

}  // namespace framework
