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

// Makes a panel with `create` and the step that gives it its records of a reply.
template <class Create, class Page>
UserDeviceHealthy::PanelMaker panelMaker(Create create, Page models::DeviceMergeData::*page,
                                         qint64 start, qint64 end) {
    return [=](QWidget* host, UserDeviceHealthy::Applier& apply) {
        auto* panel = create(host);
        apply = [panel, page, start, end](const models::DeviceMergeData& d) {
            panel->setData(recordsOfPage(d.*page), start, end);
        };
        return panel;
    };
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
    // The body is placed first and filled in place, so no finished subtree joins it later.
    QWidget* body = nullptr;
    if (scrollable) {
        auto* scroller = new QScrollArea(this);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        body = new QWidget;
        scroller->setWidget(body);
        root->addWidget(scroller, 1);
    } else {
        body = new QWidget(this);
        root->addWidget(body);
    }
    planBody(body);
    // A timer rather than posted calls: the window's paints, posted at a low priority, go first.
    _builder = new QTimer(this);
    _builder->setInterval(0);
    connect(_builder, &QTimer::timeout, this, &UserDeviceHealthy::buildNext);
    _builder->start();
    QTimer::singleShot(0, this, [this] {
        if (!_devices.isEmpty()) _selected = _devices.front();
        initData();
    });
}

void UserDeviceHealthy::planBody(QWidget* body) {
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _selector = new DeviceHistoryWidget(
        _userId, _devices, 0,
        [this](const models::DeviceHistory& chosen) {
            _selected = chosen;
            initData();
        },
        _api);
    column->addWidget(rowTitle(QStringLiteral("view_day"), QStringLiteral("今天"), _selector));
    column->addWidget(divider());

    using M = models::DeviceMergeData;
    const Bounds& b = _bounds;
    const qint64 end = b.todayEnd;
    const qint64 today = b.todayStart;
    planRow(body, column,
            {panelMaker(
                 [=](QWidget* host) {
                     return new StatDaySleep(QStringLiteral("睡眠"),
                                             noRecords<models::DwdDeviceSleepData>(), today, end,
                                             host);
                 },
                 &M::sleepPage, today, end),
             panelMaker(
                 [=](QWidget* host) {
                     return new StatDayStepDetail(QStringLiteral("步数"),
                                                  noRecords<models::DwdDeviceDetailStepData>(),
                                                  today, end, host);
                 },
                 &M::stepDetailPage, today, end),
             panelMaker(
                 [=](QWidget* host) {
                     return new StatDayHeartRate(QStringLiteral("心率"),
                                                 noRecords<models::DwdDeviceStaticHeartData>(),
                                                 today, end, host);
                 },
                 &M::heartRatePage, today, end),
             panelMaker(
                 [=](QWidget* host) {
                     return new StatDayBloodOxygen(QStringLiteral("血氧饱和度"),
                                                   noRecords<models::DwdDeviceSpo2Data>(), today,
                                                   end, host);
                 },
                 &M::bloodOxygenPage, today, end),
             panelMaker(
                 [=](QWidget* host) {
                     return new StatDayHrv(QStringLiteral("精神压力"),
                                           noRecords<models::DwdDeviceHrvData>(), today, end, host);
                 },
                 &M::hrvPage, today, end)});

    struct Span {
        QString icon;
        QString title;
        qint64 start;
        M::Page<models::StatSleep> M::*sleep;
        M::Page<models::StatStepDetail> M::*steps;
        M::Page<models::StatHeart> M::*heart;
        M::Page<models::StatBloodOxygen> M::*oxygen;
        M::Page<models::StatStress> M::*stress;
    };
    const Span spans[] = {{QStringLiteral("event"), QStringLiteral("近7天"), b.weekStart,
                           &M::stat7SleepPage, &M::stat7StepDetailPage, &M::stat7HeartPage,
                           &M::stat7BloodOxygenPage, &M::stat7StressPage},
                          {QStringLiteral("calendar_month"), QStringLiteral("近14天"),
                           b.fortnightStart, &M::stat14SleepPage, &M::stat14StepDetailPage,
                           &M::stat14HeartPage, &M::stat14BloodOxygenPage, &M::stat14StressPage}};
    for (const Span& span : spans) {
        const qint64 from = span.start;
        _steps.append([column, icon = span.icon, title = span.title] {
            column->addSpacing(10);
            column->addWidget(rowTitle(icon, title, nullptr));
            column->addWidget(divider());
        });
        planRow(body, column,
                {panelMaker(
                     [=](QWidget* host) {
                         return new StatMultipleDaySleepWidget(QStringLiteral("睡眠"), 300,
                                                               noRecords<models::StatSleep>(), from,
                                                               end, host);
                     },
                     span.sleep, from, end),
                 panelMaker(
                     [=](QWidget* host) {
                         return new StatMultipleDayStepDetail(QStringLiteral("步数"),
                                                              noRecords<models::StatStepDetail>(),
                                                              from, end, host);
                     },
                     span.steps, from, end),
                 panelMaker(
                     [=](QWidget* host) {
                         return new StatMultipleDayHeartRate(QStringLiteral("心率"),
                                                             noRecords<models::StatHeart>(), from,
                                                             end, host);
                     },
                     span.heart, from, end),
                 panelMaker(
                     [=](QWidget* host) {
                         return new StatMultipleDayBloodOxygen(QStringLiteral("血氧饱和度"),
                                                               noRecords<models::StatBloodOxygen>(),
                                                               from, end, host);
                     },
                     span.oxygen, from, end),
                 panelMaker(
                     [=](QWidget* host) {
                         return new StatMultipleDayHrv(QStringLiteral("精神压力"),
                                                       noRecords<models::StatStress>(), from, end,
                                                       host);
                     },
                     span.stress, from, end)});
    }
    _steps.append([column] { column->addStretch(1); });
}

void UserDeviceHealthy::planRow(QWidget* body, QVBoxLayout* column, QList<PanelMaker> makers) {
    struct Row {
        QWidget* host = nullptr;
        QScrollArea* scroller = nullptr;
        QLayout* layout = nullptr;
    };
    auto row = std::make_shared<Row>();
    _steps.append([this, body, column, row] {
        row->host = _horizontal ? new QWidget : new QWidget(body);
        if (_horizontal) {
            auto* line = new QHBoxLayout(row->host);
            line->setContentsMargins(0, 0, 0, 0);
            row->layout = line;
            row->scroller = new QScrollArea(body);
            row->scroller->setFrameShape(QFrame::NoFrame);
            row->scroller->setWidgetResizable(true);
            row->scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            row->scroller->setWidget(row->host);
            column->addWidget(row->scroller);
        } else {
            row->layout = new framework::FlowLayout(10, 10, row->host);
            column->addWidget(row->host);
        }
    });
    for (PanelMaker& make : makers) {
        _steps.append([this, row, make = std::move(make)] {
            Applier apply;
            QWidget* panel = make(row->host, apply);
            panel->setFixedWidth(kPanelWidth);
            row->layout->addWidget(panel);
            _panels.append(panel);
            if (_data) apply(*_data);
            _appliers.append(std::move(apply));
        });
    }
    if (_horizontal) {
        _steps.append([row] {
            static_cast<QHBoxLayout*>(row->layout)->addStretch(1);
            row->scroller->setFixedHeight(row->host->sizeHint().height() + 16);
        });
    }
}

void UserDeviceHealthy::buildNext() {
    _steps[_nextStep++]();
    if (_nextStep < _steps.size()) return;
    _builder->stop();
    _steps.clear();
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

void UserDeviceHealthy::showData(const models::DeviceMergeData& data) {
    // Panels made later take the reply when they are made.
    _data = std::make_shared<const models::DeviceMergeData>(data);
    for (const auto& apply : std::as_const(_appliers)) apply(*_data);
}

}  // namespace widgets
