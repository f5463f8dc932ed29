#include "client/features/scholar/scholar_bench_permission_gate.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

ScholarBenchPermissionGate::ScholarBenchPermissionGate(ScholarBenchServices services,
                                                       QWidget* parent)
    : QWidget(parent), _services(std::move(services)), _stack(new QStackedWidget(this)) {
    _denied = buildDeniedView();
    _stack->addWidget(_denied);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_stack);
    framework::AuthStore* auth = _services.host.auth.get();
    connect(auth, &framework::AuthStore::userPermissionsChanged, this,
            &ScholarBenchPermissionGate::update);
    connect(auth, &framework::AuthStore::merchantChanged, this,
            &ScholarBenchPermissionGate::update);
    update();
}

bool ScholarBenchPermissionGate::isPermitted() const {
    const framework::AuthStore& auth = *_services.host.auth;
    return auth.pages().contains(QStringLiteral("scholar")) || auth.isDriskTestMerchant();
}

void ScholarBenchPermissionGate::update() {
    if (isPermitted()) {
        if (!_page) {
            _page = new ScholarBenchPage(_services, _stack);
            _stack->addWidget(_page);
        }
        _stack->setCurrentWidget(_page);
        return;
    }
    _stack->setCurrentWidget(_denied);
    delete std::exchange(_page, nullptr);
}

QWidget* ScholarBenchPermissionGate::buildDeniedView() {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    auto* view = new QWidget(_stack);
    view->setObjectName(QStringLiteral("scholarDeniedView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new framework::PageAppBar(QString(), {}, view);
    bar->showBackAction([this] { scholarBenchGoBack(this, _services.app.get()); });
    column->addWidget(bar);
    column->addStretch();
    auto* icon = new QLabel(view);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("lock"), scheme.onSurfaceVariant, 56,
                                             devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    const auto line = [&](const QString& text, int size, bool bold) {
        auto* label = new QLabel(text, view);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: %2; color: %3;")
                                 .arg(size)
                                 .arg(bold ? 600 : 400)
                                 .arg((bold ? scheme.onSurface : scheme.onSurfaceVariant).name()));
        column->addWidget(label);
        column->addSpacing(8);
        return label;
    };
    line(QStringLiteral("暂无「分析」工作台权限"), 18, true);
    line(QStringLiteral("该功能按项目逐步开放，请联系管理员开通「分析」页面权限后重新登录。"), 14,
         false);
    line(QStringLiteral("page: scholar"), 13, false)
        ->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addStretch();
    return view;
}

}  // namespace client
