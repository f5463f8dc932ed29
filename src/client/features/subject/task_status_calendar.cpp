#include "client/features/subject/task_status_calendar.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPainter>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/timeline_month_view.h"
#include "framework/utils/date_utils.h"
#include "models/api/user_api.h"
#include "widgets/device/task_state_legend.h"

Q_LOGGING_CATEGORY(lcTaskCalendar, "client.taskcalendar")

namespace client {

namespace {

framework::ElidedLabel* whiteText(int pixelSize, QWidget* parent) {
    auto* label = new framework::ElidedLabel(QString(), 1, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

}  // namespace

TaskStatusCalendarWidget::TaskStatusCalendarWidget(qint64 userId, qint64 groupId,
                                                   std::shared_ptr<models::UserApi> api,
                                                   QWidget* parent)
    : QWidget(parent),
      _api(std::move(api)),
      _userId(userId),
      _groupId(groupId),
      _currentDate(QDateTime::currentDateTime()),
      _calendar(
          new framework::TimelineMonthView(framework::TimelineMonthView::Fit::sevenDays, this)),
      _detail(new QWidget(this)),
      _name(whiteText(14, _detail)),
      _validity(whiteText(12, _detail)),
      _finished(whiteText(12, _detail)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(8);
    _calendar->setLastDate(framework::getMonthEnd(_currentDate).date());
    _calendar->setTodayButtonVisible(true);
    _calendar->setDatePickerButtonVisible(true);
    _calendar->setBoxPainter([this](QPainter& painter, const QRect& box, int index) {
        if (index >= _source.tasks().size()) return;
        const framework::UserTaskStatus& task = _source.tasks()[index];
        painter.setPen(Qt::NoPen);
        painter.setBrush(taskStatusColor(task));
        painter.drawRoundedRect(box, 5, 5);
        if (_selected && _selected->id == task.id) {
            painter.setPen(QPen(QColor(0xFF2196F3), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 5, 5);
        }
        QFont font = painter.font();
        font.setPixelSize(8);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QRect text = box.adjusted(4, 0, -4, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(task.text, Qt::ElideRight, text.width()));
    });
    layout->addWidget(_calendar, 1);

    _detail->setFixedHeight(65);
    _detail->setAttribute(Qt::WA_StyledBackground);
    auto* detail = new QVBoxLayout(_detail);
    detail->setContentsMargins(10, 5, 10, 5);
    for (QWidget* l : {_name, _validity, _finished}) detail->addWidget(l);
    _detail->setVisible(false);
    layout->addWidget(_detail);

    layout->addWidget(new widgets::TaskStateLegend(this));

    connect(_calendar, &framework::TimelineMonthView::viewChanged, this, [this](QDate first) {
        _currentDate = first.startOfDay();
        initCalenderData();
    });
    connect(_calendar, &framework::TimelineMonthView::appointmentTapped, this, [this](int index) {
        if (index < 0 || index >= _source.tasks().size()) return;
        _selected = _source.tasks()[index];
        showDetail();
    });
    connect(_calendar, &framework::TimelineMonthView::selectionChanged, this, [this] {
        _selected = std::nullopt;
        showDetail();
    });
}

QString TaskStatusCalendarWidget::finishedText(const framework::UserTaskStatus& task) {
    if (task.latelyFinishTime <= 0) return QStringLiteral("完成时间: 未完成");
    return QStringLiteral("完成时间: ") + QDateTime::fromMSecsSinceEpoch(task.latelyFinishTime)
                                              .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

void TaskStatusCalendarWidget::initCalenderData() {
    _selected = std::nullopt;
    const qint64 start = framework::getSomeDayStart(framework::getMonthStart(_currentDate));
    const qint64 end = framework::getSomeDayEnd(framework::getMonthEnd(_currentDate));
    const quint64 request = ++_request;
    framework::bindTo(
        this, _api->queryUserTaskStatusByGroup(start, end, _userId, _groupId),
        [this, request](const QList<framework::UserTaskStatus>& tasks) {
            if (request != _request) return;  // a month the view has since left
            if (!tasks.isEmpty()) {
                _source.setTasks(tasks);
                qCDebug(lcTaskCalendar) << "查询到数据 " << tasks.size();
            }
            _calendar->setAppointments(_source.appointments());
            showDetail();
        },
        QStringLiteral("Task status month"));
}

void TaskStatusCalendarWidget::showDetail() {
    _calendar->canvas()->update();
    if (!_selected) {
        _detail->setVisible(false);
        return;
    }
    _detail->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;")
                               .arg(taskStatusColor(*_selected).name(QColor::HexArgb)));
    // Cut at the width the card has once shown, not the hidden labels' width.
    const auto show = [](framework::ElidedLabel* label, const QString& text) {
        label->setFullText(text);
        label->setToolTip(text);
    };
    show(_name, _selected->text);
    show(_validity, taskValidityText(*_selected));
    show(_finished, finishedText(*_selected));
    _detail->setVisible(true);
}

}  // namespace client
