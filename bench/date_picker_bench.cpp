// The date pickers' frames, offscreen in a 1280 × 800 window: the board picker from its call to
// its first full frame, single frames of a wheel fling and a calendar page turn (the repaint of
// the moving widget; p99 reported as a counter), and the range popup from the field's click to
// a frame of the window with both months.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <vector>

#include "framework/widgets/bottom_sheet_overlay.h"
#include "widgets/date/board/item_widget.h"
#include "widgets/date/board/picker_calendar_widget.h"
#include "widgets/date/board/show_board_date_time_picker.h"
#include "widgets/date/board/single_board_date_time_content.h"
#include "widgets/date/board/single_calendar_widget.h"
#include "widgets/date/date_range_controller.h"
#include "widgets/date/date_range_widget.h"
#include "widgets/date/picker/date_range_field.h"
#include "widgets/date/picker/date_range_picker_widget.h"
#include "widgets/date/picker/enriched_month_wrap_widget.h"

namespace {

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One frame: pending layouts, then a synchronous paint of what changed (the whole window, or
// the widget an animation moves, with what lies beneath it, as a real frame repaints it).
void frame(QWidget& dirty) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    dirty.repaint();
}

void mouse(QWidget* target, QEvent::Type type, QPointF at, qint64 time) {
    QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
    e.setTimestamp(quint64(time));
    QApplication::sendEvent(target, &e);
}

void reportP99(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["frames"] = double(ms.size());
}

struct PickerWindow {
    PickerWindow() {
        window.resize(1280, 800);
        window.show();
        task.emplace(widgets::showBoardDateTimePicker(&window,
                                                      widgets::DateTimePickerType::datetime,
                                                      QDateTime(QDate(2024, 5, 10), QTime(8, 0))));
        wait(300);  // the sheet stands at its height
        content = window.findChild<widgets::SingleBoardDateTimeContent*>();
    }
    ~PickerWindow() {
        delete window.findChild<framework::BottomSheetOverlay*>();
        QCoreApplication::processEvents();
    }
    QWidget window;
    std::optional<QCoro::Task<std::optional<QDateTime>>> task;
    widgets::SingleBoardDateTimeContent* content = nullptr;
};

void BM_BoardPickerOpenToFirstFrame(benchmark::State& state) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    frame(window);
    for (auto _ : state) {
        auto task = widgets::showBoardDateTimePicker(&window, widgets::DateTimePickerType::datetime,
                                                     QDateTime(QDate(2024, 5, 10), QTime(8, 0)));
        frame(window);
        // The sheet's body painted at its full height, as the open animation's last frame has it.
        auto* content = window.findChild<widgets::SingleBoardDateTimeContent*>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        content->resize(1280, content->heightForWidth(1280));
        QImage image(content->size(), QImage::Format_ARGB32_Premultiplied);
        content->render(&image);
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        delete window.findChild<framework::BottomSheetOverlay*>();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BoardPickerOpenToFirstFrame)->Unit(benchmark::kMillisecond);

// Frames of an animation: `kick` starts it again whenever `running` is false; each iteration
// waits for the next tick and times the repaint of `dirty`.
void measureFrames(benchmark::State& state, QWidget& dirty, const std::function<bool()>& running,
                   const std::function<void()>& kick) {
    std::vector<double> ms;
    for (auto _ : state) {
        if (!running()) kick();
        wait(16);  // the next animation tick
        QElapsedTimer t;
        t.start();
        frame(dirty);
        const double elapsed = t.nsecsElapsed() / 1e6;
        ms.push_back(elapsed);
        state.SetIterationTime(elapsed / 1000);
    }
    reportP99(state, ms);
}

void BM_WheelFlingFrame(benchmark::State& state) {
    PickerWindow w;
    widgets::ItemWidget* wheel = w.content->body()->wheels().first();
    qint64 time = 1000;
    measureFrames(
        state, *wheel, [wheel] { return wheel->isFlinging(); },
        [wheel, &time] {
            // A fast flick, up and down in turn so that the list never runs out.
            const QPointF c = wheel->rect().center();
            const double sign = (time / 1000) % 2 ? 1 : -1;
            mouse(wheel, QEvent::MouseButtonPress, c, time);
            for (int i = 1; i <= 4; ++i)
                mouse(wheel, QEvent::MouseMove, c - QPointF(0, sign * 15 * i), time + 4 * i);
            mouse(wheel, QEvent::MouseButtonRelease, c - QPointF(0, sign * 60), time + 16);
            time += 1000;
        });
}
BENCHMARK(BM_WheelFlingFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_CalendarTurnFrame(benchmark::State& state) {
    PickerWindow w;
    widgets::SingleCalendarWidget* calendar = w.content->body()->calendarWidget();
    int turns = 0;
    measureFrames(
        state, *calendar, [calendar] { return calendar->isTurning(); },
        [calendar, &turns] {
            (turns++ % 2 ? calendar->backButton() : calendar->forwardButton())->click();
        });
}
BENCHMARK(BM_CalendarTurnFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_RangePopupClickToFirstFrame(benchmark::State& state) {
    widgets::DateRangeController controller;
    QWidget window;
    window.resize(1280, 800);
    auto* selector = new widgets::DateRangeWidget(&controller, 31, &window);
    selector->move(100, 100);
    window.show();
    frame(window);
    widgets::DateRangeField* field = selector->field();
    for (auto _ : state) {
        const QPointF c = field->rect().center();
        mouse(field, QEvent::MouseButtonPress, c, 0);
        mouse(field, QEvent::MouseButtonRelease, c, 10);
        frame(window);
        auto* picker = window.findChild<widgets::DateRangePickerWidget*>();
        benchmark::DoNotOptimize(picker->nextMonthView()->page().cells.size());
        state.PauseTiming();
        auto* overlay = window.findChild<widgets::DateRangePopupOverlay*>();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(overlay, &escape);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RangePopupClickToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
