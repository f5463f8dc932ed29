#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "framework/platform/list_scroll_bar.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"

namespace {

using framework::VirtualListView;

constexpr int kItems = 10000;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// A long history of wrapped paragraphs of varied length, in two kinds.
class HistoryModel : public QAbstractListModel {
public:
    QList<QString> texts;
    QList<quint64> revisions;

    HistoryModel() {
        for (int i = 0; i < kItems; ++i) {
            texts.append(QString("message %1 ").arg(i).repeated(1 + (i * 7) % 40));
            revisions.append(1);
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(texts.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
            case VirtualListView::KeyRole:
                return QString::number(index.row());
            case VirtualListView::RevisionRole:
                return revisions[index.row()];
            case VirtualListView::KindRole:
                return index.row() % 2;
            case Qt::DisplayRole:
                return texts[index.row()];
            default:
                return {};
        }
    }
    void grow(int row, const QString& fragment) {
        texts[row] += fragment;
        ++revisions[row];
        Q_EMIT dataChanged(index(row), index(row));
    }
};

class TextItem : public QWidget {
public:
    QString text;
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return fontMetrics()
                   .boundingRect(QRect(0, 0, width - 24, 1 << 20), Qt::TextWordWrap, text)
                   .height() +
               16;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawText(rect().adjusted(12, 8, -12, -8), Qt::TextWordWrap, text);
    }
};

class TextDelegate : public framework::VirtualListDelegate {
public:
    QWidget* createWidget(int, QWidget* parent) override { return new TextItem(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        static_cast<TextItem*>(widget)->text = index.data().toString();
        widget->update();
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        static_cast<TextItem*>(widget)->text.clear();
    }
    int estimateHeight(const QModelIndex& index, int width) const override {
        const int chars = static_cast<int>(index.data().toString().size());
        return 16 + 18 * (1 + chars * 7 / qMax(1, width - 24));
    }
};

struct Fixture {
    HistoryModel model;
    TextDelegate delegate;
    VirtualListView view;
    Fixture() {
        view.setDelegate(&delegate);
        view.setModel(&model);
        view.follower().setFollowing(false);
        view.resize(kWidth, kHeight);
        view.show();
        // Nothing paints until the platform has exposed the window, from the event loop.
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("The window was never exposed: nothing would paint.");
        view.relayout();
    }
    void paint() { view.viewport()->repaint(); }
};

// One frame of scrolling: move by a third of the viewport, measure what came near, recycle,
// paint.
void BM_ScrollThirds(benchmark::State& state) {
    Fixture f;
    QScrollBar* bar = f.view.verticalScrollBar();
    for (auto _ : state) {
        int value = bar->value() + kHeight / 3;
        if (value >= bar->maximum()) value = 0;
        bar->setValue(value);
        f.paint();
    }
    state.counters["live"] = f.view.liveCount();
}
BENCHMARK(BM_ScrollThirds)->Unit(benchmark::kMicrosecond);

// The window narrows and widens again: the live rows are measured, the rest rescaled.
void BM_WidthChange(benchmark::State& state) {
    Fixture f;
    f.view.verticalScrollBar()->setValue(f.view.verticalScrollBar()->maximum() / 2);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        f.view.resize(narrow ? kWidth - 300 : kWidth, kHeight);
        f.view.relayout();
        f.paint();
    }
}
BENCHMARK(BM_WidthChange)->Unit(benchmark::kMicrosecond);

// The last item grows by one fragment per frame while the list follows it.
void BM_StreamingGrowth(benchmark::State& state) {
    Fixture f;
    f.view.follower().setFollowing(true);
    QScrollBar* bar = f.view.verticalScrollBar();
    bar->setValue(bar->maximum());
    for (auto _ : state) {
        f.model.grow(kItems - 1, QStringLiteral("streamed words arrive "));
        f.view.relayout();
        f.view.follower().scrollToEnd();
        f.paint();
    }
}
BENCHMARK(BM_StreamingGrowth)->Unit(benchmark::kMicrosecond);

// A list's scroll bar, as tall as the list, painted with its handle two pixels or so further
// down in each frame: one iteration walks the handle from the top to the end and back. Growing:
// the range grows in each frame too, as it does under an answer streamed at the list's end, so
// the handle also gets shorter.
template <class Bar, bool Growing = false>
void paintHandleSteps(benchmark::State& state) {
    constexpr int kSteps = 400;
    QWidget window;
    window.resize(40, kHeight);
    Bar* bar = new Bar(Qt::Vertical, &window);
    bar->setGeometry(20, 0, bar->sizeHint().width(), kHeight);
    bar->setRange(0, kSteps * 250);
    bar->setPageStep(kHeight);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("The window was never exposed: nothing would paint.");
    QCoreApplication::sendPostedEvents();
    for (auto _ : state) {
        for (int step = 1; step <= kSteps; ++step) {
            if constexpr (Growing) bar->setRange(0, kSteps * 250 + step * 250);
            bar->setValue(step * 250);
            QCoreApplication::sendPostedEvents();
        }
        bar->setValue(0);
        QCoreApplication::sendPostedEvents();
    }
    state.counters["per_paint"] = benchmark::Counter(
        kSteps + 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ListScrollBarPaint(benchmark::State& state) {
    paintHandleSteps<framework::ListScrollBar>(state);
}
BENCHMARK(BM_ListScrollBarPaint)->Unit(benchmark::kMillisecond);

void BM_ListScrollBarPaintGrowing(benchmark::State& state) {
    paintHandleSteps<framework::ListScrollBar, true>(state);
}
BENCHMARK(BM_ListScrollBarPaintGrowing)->Unit(benchmark::kMillisecond);

void BM_PlainScrollBarPaint(benchmark::State& state) { paintHandleSteps<QScrollBar>(state); }
BENCHMARK(BM_PlainScrollBarPaint)->Unit(benchmark::kMillisecond);

}  // namespace
