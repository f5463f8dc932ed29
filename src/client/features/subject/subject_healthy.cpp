#include "client/features/subject/subject_healthy.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

#include "framework/platform/owner_bound.h"
#include "framework/widgets/page_app_bar.h"
#include "models/api/device_api.h"
#include "widgets/device/user_device_healthy.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcSubjectHealthy, "client.healthy")

}  // namespace

SubjectHealthy::SubjectHealthy(qint64 userId, std::shared_ptr<models::DeviceApi> api,
                               QWidget* parent)
    : QWidget(parent), _userId(userId), _api(std::move(api)), _body(new QVBoxLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new framework::PageAppBar(QStringLiteral("健康数据"), {}, this);
    bar->showBackWhenPoppable();
    layout->addWidget(bar);
    layout->addLayout(_body, 1);
    framework::bindTo(
        this, initDevices(),
        [this](QList<models::DeviceHistory> histories) { showSummary(std::move(histories)); },
        QStringLiteral("查询绑定记录"));
}

QCoro::Task<QList<models::DeviceHistory>> SubjectHealthy::initDevices() {
    try {
        auto asking = _api->queryDeviceHistory(_userId);
        co_return co_await std::move(asking);
    } catch (const std::exception& e) {
        qCDebug(lcSubjectHealthy).noquote()
            << QStringLiteral("查询数据出错 ") + QString::fromUtf8(e.what());
        co_return {};
    }
}

void SubjectHealthy::showSummary(QList<models::DeviceHistory> histories) {
    _summary =
        new widgets::UserDeviceHealthy(_userId, true, true, std::move(histories), _api, this);
    _body->addWidget(_summary, 1);
}

}  // namespace client
