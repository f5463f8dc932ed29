#include "widgets/device/user_device_healthy.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/core/clock.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/utils/date_utils.h"
#include "models/api/device_api.h"
#include "models/devices/device_merge_data.h"
#include "widgets/charts/core/health_chart_card.h"
#include "widgets/device/device_history_widget.h"
#include "widgets/device/panel/stat_day_panels.h"
#include "widgets/device/panel/stat_multiple_day_panels.h"

namespace widgets {

namespace {

constexpr qint64 kWeekMs = 604800000;
constexpr int kPanelWidth = 500;

template <typename T>
std::shared_ptr<const QList<T>> recordsOfPage(const models::DeviceMergeData::Page<T>& page) {
    return std::make_shared<const QList<T>>(page && page->result ? *page->result : QList<T>());
}

template <typename T>
std::shared_ptr<const QList<T>> noRecords() {
    return std::make_shared<const QList<T>>();
}

QWidget* rowTitle(const QString& icon, const QString& text, QWidget* end) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* glyph = new QLabel;
    glyph->setPixmap(framework::kitIcon(icon, QColor(0x9E, 0x9E, 0x9E), 20).pixmap(20, 20));
    row->addWidget(glyph);
    row->addWidget(chartText(text, 18, Qt::black, true));
    row->addStretch(1);
    if (end) row->addWidget(end);
    return line;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 31); border: none;"));
    return line;
}

}  // namespace

UserDeviceHealthy::UserDeviceHealthy(qint64 userId, bool scrollable, bool horizontal,
                                     QList<models::DeviceHistory> devices,
                                     std::shared_ptr<models::DeviceApi> api, QWidget* parent)
    : QWidget(parent),
      _userId(userId),
      _horizontal(horizontal),
      _devices(std::move(devices)),
      _api(std::move(api)),
      _now(framework::Clock::now()) {
    const qint64 start = framework::getSomeDayStart(_now);
    _bounds = {start, framework::getSomeDayEnd(_now), start - kWeekMs, start - 2 * kWeekMs};
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addSpacing(10);
    QWidget* body = buildBody();
    if (scrollable) {
        auto* scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setWidget(body);
        root->addWidget(scroller, 1);
    } else {
        root->addWidget(body);
    }
    QTimer::singleShot(0, this, [this] {
        if (!_devices.isEmpty()) _selected = _devices.front();
        initData();
    });
}

QWidget* UserDeviceHealthy::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const auto addRow = [&](QList<QWidget*> panels) {
        auto* host = new QWidget;
        if (_horizontal) {
            auto* row = new QHBoxLayout(host);
            row->setContentsMargins(0, 0, 0, 0);
            for (QWidget* panel : panels) {
                panel->setFixedWidth(kPanelWidth);
                row->addWidget(panel);
            }
            row->addStretch(1);
            auto* scroller = new QScrollArea;
            scroller->setFrameShape(QFrame::NoFrame);
            scroller->setWidgetResizable(true);
            scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroller->setWidget(host);
            scroller->setFixedHeight(host->sizeHint().height() + 16);
            column->addWidget(scroller);
        } else {
            auto* flow = new framework::FlowLayout(10, 10, host);
            for (QWidget* panel : panels) {
                panel->setFixedWidth(kPanelWidth);
                flow->addWidget(panel);
            }
            column->addWidget(host);
        }
        _panels.append(panels);
    };

    _selector = new DeviceHistoryWidget(
        _userId, _devices, 0,
        [this](const models::DeviceHistory& chosen) {
            _selected = chosen;
            initData();
        },
        _api);
    const Bounds& b = _bounds;
    auto* daySleep = new StatDaySleep(
        QStringLiteral("睡眠"), noRecords<models::DwdDeviceSleepData>(), b.todayStart, b.todayEnd);
    auto* daySteps =
        new StatDayStepDetail(QStringLiteral("步数"), noRecords<models::DwdDeviceDetailStepData>(),
                              b.todayStart, b.todayEnd);
    auto* dayHeart =
        new StatDayHeartRate(QStringLiteral("心率"), noRecords<models::DwdDeviceStaticHeartData>(),
                             b.todayStart, b.todayEnd);
    auto* dayOxygen =
        new StatDayBloodOxygen(QStringLiteral("血氧饱和度"), noRecords<models::DwdDeviceSpo2Data>(),
                               b.todayStart, b.todayEnd);
    auto* dayStress =
        new StatDayHrv(QStringLiteral("精神压力"), noRecords<models::DwdDeviceHrvData>(),
                       b.todayStart, b.todayEnd);
    column->addWidget(rowTitle(QStringLiteral("view_day"), QStringLiteral("今天"), _selector));
    column->addWidget(divider());
    addRow({daySleep, daySteps, dayHeart, dayOxygen, dayStress});

    struct SpanPanels {
        StatMultipleDaySleepWidget* sleep;
        StatMultipleDayStepDetail* steps;
        StatMultipleDayHeartRate* heart;
        StatMultipleDayBloodOxygen* oxygen;
        StatMultipleDayHrv* stress;
    };
    const auto span = [&](const QString& icon, const QString& title, qint64 start) {
        SpanPanels p{
            new StatMultipleDaySleepWidget(QStringLiteral("睡眠"), 300,
                                           noRecords<models::StatSleep>(), start, b.todayEnd),
            new StatMultipleDayStepDetail(QStringLiteral("步数"),
                                          noRecords<models::StatStepDetail>(), start, b.todayEnd),
            new StatMultipleDayHeartRate(QStringLiteral("心率"), noRecords<models::StatHeart>(),
                                         start, b.todayEnd),
            new StatMultipleDayBloodOxygen(QStringLiteral("血氧饱和度"),
                                           noRecords<models::StatBloodOxygen>(), start, b.todayEnd),
            new StatMultipleDayHrv(QStringLiteral("精神压力"), noRecords<models::StatStress>(),
                                   start, b.todayEnd)};
        column->addSpacing(10);
        column->addWidget(rowTitle(icon, title, nullptr));
        column->addWidget(divider());
        addRow({p.sleep, p.steps, p.heart, p.oxygen, p.stress});
        return p;
    };
    const SpanPanels week = span(QStringLiteral("event"), QStringLiteral("近7天"), b.weekStart);
    const SpanPanels fortnight =
        span(QStringLiteral("calendar_month"), QStringLiteral("近14天"), b.fortnightStart);
    column->addStretch(1);

    _apply = [=](const models::DeviceMergeData& d) {
        daySleep->setData(recordsOfPage(d.sleepPage), b.todayStart, b.todayEnd);
        daySteps->setData(recordsOfPage(d.stepDetailPage), b.todayStart, b.todayEnd);
        dayHeart->setData(recordsOfPage(d.heartRatePage), b.todayStart, b.todayEnd);
        dayOxygen->setData(recordsOfPage(d.bloodOxygenPage), b.todayStart, b.todayEnd);
        dayStress->setData(recordsOfPage(d.hrvPage), b.todayStart, b.todayEnd);
        const auto fill = [&](const SpanPanels& p, qint64 start, const auto& sleep,
                              const auto& steps, const auto& heart, const auto& oxygen,
                              const auto& stress) {
            p.sleep->setData(recordsOfPage(sleep), start, b.todayEnd);
            p.steps->setData(recordsOfPage(steps), start, b.todayEnd);
            p.heart->setData(recordsOfPage(heart), start, b.todayEnd);
            p.oxygen->setData(recordsOfPage(oxygen), start, b.todayEnd);
            p.stress->setData(recordsOfPage(stress), start, b.todayEnd);
        };
        fill(week, b.weekStart, d.stat7SleepPage, d.stat7StepDetailPage, d.stat7HeartPage,
             d.stat7BloodOxygenPage, d.stat7StressPage);
        fill(fortnight, b.fortnightStart, d.stat14SleepPage, d.stat14StepDetailPage,
             d.stat14HeartPage, d.stat14BloodOxygenPage, d.stat14StressPage);
    };
    return body;
}

void UserDeviceHealthy::initData() {
    if (_userId <= 0 || !_api) return;
    const Bounds& b = _bounds;
    const int generation = ++_generation;
    const std::optional<qint64> deviceId =
        _selected ? std::optional(_selected->deviceId) : std::nullopt;
    framework::bindTo(
        this,
        _api->queryDeviceMergeData(_userId, b.todayStart, b.todayEnd, b.weekStart, b.todayEnd,
                                   b.fortnightStart, b.todayEnd, deviceId),
        [this, generation](const models::DeviceMergeData& data) {
            if (generation == _generation) showData(data);
        },
        QStringLiteral("查询数据出现错误"));
}

void UserDeviceHealthy::showData(const models::DeviceMergeData& data) { _apply(data); }

}  // namespace widgets
