#include "framework/platform/router_error_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/router.h"

namespace framework {

RouterErrorPage::RouterErrorPage(const QString& location, bool notFound, QString backLocation,
                                 QWidget* parent)
    : QWidget(parent), _backLocation(std::move(backLocation)) {
    setObjectName(QStringLiteral("routerErrorPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(16);
    _title =
        new QLabel(notFound ? QStringLiteral("页面不存在") : QStringLiteral("页面打开失败"), this);
    _title->setAlignment(Qt::AlignCenter);
    _title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    _location = new QLabel(location, this);
    _location->setAlignment(Qt::AlignCenter);
    _location->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _location->setStyleSheet(QStringLiteral("color: grey;"));
    _home = new QPushButton(QStringLiteral("返回首页"), this);
    layout->addWidget(_title);
    layout->addWidget(_location);
    layout->addWidget(_home, 0, Qt::AlignCenter);
    connect(_home, &QPushButton::clicked, this, [this] {
        if (Router* router = Router::of(this)) router->go(router->homeLocation());
    });
}

void RouterErrorPage::goBack() {
    if (Router* router = Router::of(this)) router->back();
}

}  // namespace framework
