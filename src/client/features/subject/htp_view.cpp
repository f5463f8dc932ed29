#include "client/features/subject/htp_view.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/data/stores/research_store.h"
#include "framework/core/json/json.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/user_api.h"
#include "models/nodes/category_item_data.h"
#include "widgets/visual/htp_editor.h"
#include "widgets/visual/htp_printing.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcHtpView, "client.report")

using framework::Json;

struct BasicInfo {
    const char* key;
    const char* label;
    QString value;
};

std::optional<Json> objectText(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    std::optional<Json> parsed = framework::json::tryParse(text->toUtf8());
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

}  // namespace

std::optional<QString> refreshHtpBasicInfo(const std::optional<QString>& kvs,
                                           const models::UserSubject& subject) {
    if (!kvs || kvs->isEmpty()) return kvs;
    QString gender;
    if (subject.gender == 1) gender = QStringLiteral("男");
    if (subject.gender == 2) gender = QStringLiteral("女");
    const BasicInfo infos[] = {{"htpUserName", "姓名", subject.name},
                               {"htpUserAge", "年龄", QString::number(subject.age)},
                               {"htpUserGender", "性别", gender}};
    try {
        const Json list = framework::json::parse(*kvs);
        QList<models::CategoryItemData> entries = framework::json::toList<models::CategoryItemData>(
            list, "kvs", &models::CategoryItemData::fromJson);
        bool seen[3] = {false, false, false};
        for (auto& entry : entries) {
            for (int i = 0; i < 3; ++i) {
                if (entry.key != QLatin1String(infos[i].key)) continue;
                entry.value = infos[i].value;
                seen[i] = true;
            }
        }
        for (int i = 2; i >= 0; --i) {
            if (seen[i]) continue;
            models::CategoryItemData added;
            added.nodeId = -1;
            added.text = QString::fromUtf8(infos[i].label);
            added.key = QString::fromUtf8(infos[i].key);
            added.value = infos[i].value;
            entries.prepend(added);
        }
        Json out = Json::array();
        for (const auto& entry : entries) out.push_back(entry.toJson());
        return framework::json::dump(out);
    } catch (const std::exception& e) {
        qCDebug(lcHtpView).noquote() << QStringLiteral("发生错误 ") + QString::fromUtf8(e.what());
        return kvs;
    }
}

HtpView::HtpView(qint64 dataId, std::shared_ptr<models::UserApi> userApi,
                 std::shared_ptr<framework::AppApi> appApi,
                 std::shared_ptr<ResearchStore> researchStore,
                 std::shared_ptr<ResearchApi> researchApi, QWidget* parent)
    : QWidget(parent),
      _dataId(dataId),
      _userApi(std::move(userApi)),
      _appApi(std::move(appApi)),
      _researchStore(std::move(researchStore)),
      _researchApi(std::move(researchApi)),
      _body(new QVBoxLayout),
      _pdf(new QPushButton(QStringLiteral("下载pdf"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _pdf->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    _pdf->setEnabled(false);
    auto* bar = new framework::PageAppBar(QStringLiteral("报告详情"), {_pdf}, this);
    bar->setObjectName(QStringLiteral("htpViewBar"));
    bar->showBackWhenPoppable();
    layout->addWidget(bar);
    layout->addLayout(_body, 1);
    _body->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {}, this));
    connect(_pdf, &QPushButton::clicked, this, [this] {
        if (!_report || !_htp || !_extend) return;
        auto opening = widgets::HtpPrinting::open(window(), _appApi, *_htp, *_extend,
                                                  _report->kvs.value_or(QString()),
                                                  _report->createTime, _report->id);
        framework::bindTo(
            this, std::move(opening), [] {}, QStringLiteral("打印报告"));
    });
    framework::bindTo(
        this, load(), [] {}, QStringLiteral("加载绘画报告"));
}

QCoro::Task<> HtpView::load() {
    const auto& subject = _researchStore->userSubject();
    if (!subject) {
        qCWarning(lcHtpView).noquote() << QStringLiteral("没有当前被试，不加载绘画报告");
        co_return;
    }
    const models::UserSubject current = *subject;
    auto asking = _userApi->queryUserReportDetail(_dataId);
    models::UserReport report = co_await std::move(asking);
    framework::fireAndForget(
        [](std::shared_ptr<ResearchApi> api, qint64 id) -> QCoro::Task<> {
            auto refreshing = api->refreshSubjectActivity(id);
            co_await std::move(refreshing);
        }(_researchApi, current.id),
        QStringLiteral("刷新被试活跃"));
    if (current.userId > 0 && current.userId == report.userId) {
        report.kvs = refreshHtpBasicInfo(report.kvs, current);
    } else {
        // Another subject's report: its stored basic information is kept.
        qCInfo(lcHtpView).noquote()
            << QStringLiteral("报告 %1 不属于当前被试，基本信息保持不变").arg(report.id);
    }
    showReport(std::move(report));
}

void HtpView::showReport(models::UserReport report) {
    const std::optional<Json> contents = objectText(report.contents);
    const std::optional<Json> extend = objectText(report.extend);
    if (!contents || !extend) return;
    try {
        _htp = models::HtpReport::fromJson(*contents);
        _extend = models::ReportExtend::fromJson(*extend);
    } catch (const std::exception& e) {
        qCWarning(lcHtpView).noquote()
            << QStringLiteral("绘画报告无法读取: ") + QString::fromUtf8(e.what());
        _htp.reset();
        _extend.reset();
        return;
    }
    _report = std::move(report);
    if (auto* bar = findChild<framework::PageAppBar*>(QStringLiteral("htpViewBar"))) {
        bar->title()->setText(_report->text.isEmpty() ? QStringLiteral("报告详情") : _report->text);
    }
    while (QLayoutItem* item = _body->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    widgets::HtpEditorInputs inputs;
    inputs.reportId = _report->id;
    inputs.report = _htp;
    inputs.extend = _extend;
    inputs.kvs = _report->kvs;
    inputs.createTime = _report->createTime;
    inputs.appApi = _appApi;
    inputs.onEdited = [this](widgets::HtpSimpleReport edited) {
        return onEdited(std::move(edited));
    };
    _body->addWidget(new widgets::HtpEditor(std::move(inputs), this));
    _pdf->setEnabled(true);
}

QCoro::Task<> HtpView::onEdited(widgets::HtpSimpleReport edited) {
    if (!_report || edited.id != _report->id) co_return;
    Json body = Json::object();
    body["id"] = edited.id;
    body["message"] = edited.report.report.value_or(QString());
    body["extend"] = edited.extend.toJson();
    body["type"] = framework::json::orNull(_report->type);
    auto saving = _userApi->updateHtpReport(framework::json::dump(body));
    // The printout shows what was saved; a page gone meanwhile takes nothing. Named: g++ 12
    // destroys the temporaries of a co_await expression that throws twice.
    auto saved = framework::bindAwait(
        this, std::move(saving), [this, report = edited.report, extend = edited.extend](auto&&...) {
            _htp = report;
            _extend = extend;
        });
    co_await std::move(saved);
}

}  // namespace client
