// The task calendars' timeline month, offscreen at the window's width: one paint of a month
// of 300 tasks (ten a day) with the task status calendar's box painter, in both widths, and a
// month change (new appointments, relayout and the paint that follows), the request aside.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPainter>

#include "client/features/subject/task_status_data_source.h"
#include "framework/platform/timeline_month_view.h"

namespace {

QList<framework::UserTaskStatus> monthOfTasks(QDate month) {
    QList<framework::UserTaskStatus> tasks;
    for (int i = 0; i < 300; ++i) {
        framework::UserTaskStatus t;
        t.id = i;
        t.text = QStringLiteral("每日情绪量表 %1").arg(i);
        t.status = i % 8;
        t.createTime = month.addDays(i % month.daysInMonth()).startOfDay().toMSecsSinceEpoch();
        t.deadlineTime = i % 3 == 0 ? t.createTime + 3'600'000 : -1;
        t.latelyFinishTime = i % 2 == 0 ? t.createTime + 7'200'000 : 0;
        tasks.append(t);
    }
    return tasks;
}

struct Calendar {
    explicit Calendar(framework::TimelineMonthView::Fit fit) : view(fit) {
        view.resize(1280, 560);
        view.setBoxPainter([this](QPainter& painter, const QRect& box, int index) {
            const framework::UserTaskStatus& task = source.tasks()[index];
            painter.setPen(Qt::NoPen);
            painter.setBrush(client::taskStatusColor(task));
            painter.drawRoundedRect(box, 5, 5);
            QFont font = painter.font();
            font.setPixelSize(8);
            painter.setFont(font);
            painter.setPen(Qt::white);
            const QRect text = box.adjusted(4, 0, -4, 0);
            painter.drawText(
                text, Qt::AlignVCenter | Qt::AlignLeft,
                painter.fontMetrics().elidedText(task.text, Qt::ElideRight, text.width()));
        });
        view.show();
        QCoreApplication::processEvents();
        load(view.month());
    }
    void load(QDate month) {
        source.setTasks(monthOfTasks(month));
        view.setAppointments(source.appointments());
    }
    client::TaskStatusDataSource source;
    framework::TimelineMonthView view;
};

void BM_MonthPaint(benchmark::State& state) {
    Calendar calendar(state.range(0) == 0 ? framework::TimelineMonthView::Fit::sevenDays
                                          : framework::TimelineMonthView::Fit::wholeMonth);
    // A frame repaints what is on screen: the scroll area's visible part of the month.
    QWidget* canvas = calendar.view.canvas();
    for (auto _ : state) canvas->repaint(canvas->visibleRegion());
}
BENCHMARK(BM_MonthPaint)->ArgName("wholeMonth")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MonthChange(benchmark::State& state) {
    Calendar calendar(framework::TimelineMonthView::Fit::sevenDays);
    int step = -1;
    for (auto _ : state) {
        calendar.view.showMonth(calendar.view.month().addMonths(step));
        step = -step;
        calendar.load(calendar.view.month());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        calendar.view.canvas()->repaint(calendar.view.canvas()->visibleRegion());
    }
}
BENCHMARK(BM_MonthChange)->Unit(benchmark::kMillisecond);

}  // namespace
