#include "widgets/device/user_device_healthy.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/core/clock.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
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

constexpr qint64 kHealthyDayMs = 86400000;

template <typename T>
std::shared_ptr<const QList<T>> recordsOfPage(const models::DeviceMergeData::Page<T>& page) {
    return std::make_shared<const QList<T>>(page && page->result ? *page->result : QList<T>());
}

struct Span {
    qint64 start;
    qint64 end;
};

// Today, and the 7 and 14 days before it up to the end of today.
struct Spans {
    Span today;
    Span week;
    Span fortnight;
};

Spans spansNow() {
    const QDateTime now = framework::Clock::now();
    const qint64 start = framework::getSomeDayStart(now);
    const qint64 end = framework::getSomeDayEnd(now);
    const auto before = [&](int days) { return framework::getSomeDayStart(now.addDays(-days)); };
    return {{start, end}, {before(7), end}, {before(14), end}};
}

}  // namespace

UserDeviceHealthy::UserDeviceHealthy(qint64 userId, bool expand, bool horizontal,
                                     QList<models::DeviceHistory> histories,
                                     std::shared_ptr<models::DeviceApi> api, QWidget* parent)
    : QWidget(parent),
      _userId(userId),
      _expand(expand),
      _horizontal(horizontal),
      _histories(std::move(histories)),
      _api(std::move(api)),
      _root(new QVBoxLayout(this)) {
    _root->setContentsMargins(0, 0, 0, 0);
    _root->setSpacing(10);
    if (_userId > 0) {
        _root->addWidget(new DeviceHistoryWidget(
            _userId, _histories, 0,
            [this, first = std::make_shared<bool>(true)](const models::DeviceHistory& h) {
                // The selector reports a period as soon as it has its list; the data of the
                // preselected one is loading already.
                if (std::exchange(*first, false)) return;
                load(h.deviceId);
            },
            _api));
    }
    if (!_histories.isEmpty()) {
        load(_histories.front().deviceId);
    } else {
        load(std::nullopt);
    }
}

void UserDeviceHealthy::load(std::optional<qint64> deviceId) {
    if (_userId <= 0 || !_api) {
        showData(models::DeviceMergeData{});
        return;
    }
    _loading = true;
    dropBody();
    _body = new framework::CircularSpinner;
    _root->addWidget(_body, 0, Qt::AlignCenter);
    const Spans s = spansNow();
    const int generation = ++_generation;
    framework::bindTo(
        this,
        _api->queryDeviceMergeData(_userId, s.today.start, s.today.end, s.week.start, s.week.end,
                                   s.fortnight.start, s.fortnight.end, deviceId),
        [this, generation](models::DeviceMergeData data) {
            if (generation == _generation) showData(data);
        },
        QStringLiteral("queryDeviceMergeData"));
}

void UserDeviceHealthy::dropBody() {
    _panels.clear();
    if (!_body) return;
    // Later: a choice in the selector may be what asks for new data.
    _root->removeWidget(_body);
    _body->hide();
    _body->deleteLater();
    _body = nullptr;
}

void UserDeviceHealthy::showData(const models::DeviceMergeData& data) {
    _loading = false;
    dropBody();
    const Spans s = spansNow();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const auto group = [&](const QString& title, QList<QWidget*> panels) {
        column->addWidget(chartText(title, 18, Qt::black, true));
        auto* host = new QWidget;
        if (_horizontal) {
            auto* row = new QHBoxLayout(host);
            row->setContentsMargins(0, 0, 0, 0);
            for (QWidget* panel : panels) {
                panel->setFixedWidth(420);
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
                panel->setFixedWidth(420);
                flow->addWidget(panel);
            }
            column->addWidget(host);
        }
        _panels.append(panels);
    };
    group(QStringLiteral("今天"),
          {new StatDayBloodOxygen(QStringLiteral("血氧饱和度"), recordsOfPage(data.bloodOxygenPage),
                                  s.today.start, s.today.end),
           new StatDayHeartRate(QStringLiteral("心率"), recordsOfPage(data.heartRatePage),
                                s.today.start, s.today.end),
           new StatDayHrv(QStringLiteral("精神压力"), recordsOfPage(data.hrvPage), s.today.start,
                          s.today.end),
           new StatDaySleep(QStringLiteral("睡眠"), recordsOfPage(data.sleepPage), s.today.start,
                            s.today.end),
           new StatDayStepDetail(QStringLiteral("步数"), recordsOfPage(data.stepDetailPage),
                                 s.today.start, s.today.end)});
    const auto span = [&](const QString& title, const Span& range, const auto& oxygen,
                          const auto& heart, const auto& stress, const auto& sleep,
                          const auto& steps) {
        group(title, {new StatMultipleDayBloodOxygen(QStringLiteral("血氧饱和度"),
                                                     recordsOfPage(oxygen), range.start, range.end),
                      new StatMultipleDayHeartRate(QStringLiteral("心率"), recordsOfPage(heart),
                                                   range.start, range.end),
                      new StatMultipleDayHrv(QStringLiteral("精神压力"), recordsOfPage(stress),
                                             range.start, range.end),
                      new StatMultipleDaySleepWidget(QStringLiteral("睡眠"), 300,
                                                     recordsOfPage(sleep), range.start, range.end),
                      new StatMultipleDayStepDetail(QStringLiteral("步数"), recordsOfPage(steps),
                                                    range.start, range.end)});
    };
    span(QStringLiteral("近7天"), s.week, data.stat7BloodOxygenPage, data.stat7HeartPage,
         data.stat7StressPage, data.stat7SleepPage, data.stat7StepDetailPage);
    span(QStringLiteral("近14天"), s.fortnight, data.stat14BloodOxygenPage, data.stat14HeartPage,
         data.stat14StressPage, data.stat14SleepPage, data.stat14StepDetailPage);
    column->addStretch(1);
    if (_expand) {
        auto* scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setWidget(content);
        _body = scroller;
        _root->addWidget(_body, 1);
    } else {
        _body = content;
        _root->addWidget(_body);
    }
}

}  // namespace widgets
