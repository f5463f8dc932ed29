#include "framework/screen/welcome/error_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/stores/auth_store.h"

namespace framework {

ErrorPage::ErrorPage(std::shared_ptr<AuthStore> store, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    auto* message = new QLabel(QStringLiteral("网络错误..."), this);
    message->setAlignment(Qt::AlignCenter);
    message->setStyleSheet(QStringLiteral("color: #438AFF; font-size: 25px;"));
    column->addWidget(message, 1);
    _back = new QPushButton(QStringLiteral("返回"), this);
    _back->setProperty("kitButton", "text");
    column->addWidget(_back, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    connect(_back, &QPushButton::clicked, this, [store = std::move(store)] {
        Application::emit(EventType::routerGo, store->homePage());
    });
}

}  // namespace framework
