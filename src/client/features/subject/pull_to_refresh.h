#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace framework {
class VirtualListView;
}

namespace client {

// Pull-down-to-refresh over a virtualised list and the empty tip shown in its place: while the
// list is at its top (or hidden), dragging down on either (a press that moves down, or the
// wheel turned up) draws a water drop from the top edge that stretches with the pull; letting
// go past `kThreshold` pixels runs `onRefresh`, which reloads the rows and ends the indicator
// when it returns. Pulling at any other scroll position does nothing. The drop lies over both,
// a child of `host`, their common parent. UI thread.
class PullToRefresh : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThreshold = 60;

    PullToRefresh(QWidget* host, framework::VirtualListView* list, QWidget* empty,
                  std::function<void()> onRefresh);

    int pull() const { return _pull; }

Q_SIGNALS:
    void refreshed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool atTop() const;
    void setPull(int pull, QWidget* over);
    void release();

    // Either may go first when the host is destroyed; the pointers are only compared.
    QPointer<framework::VirtualListView> _list;
    const QObject* _viewport;
    const QObject* _empty;
    std::function<void()> _onRefresh;
    int _pull = 0;
    std::optional<int> _pressY;
    int _wheel = 0;
    QElapsedTimer _lastWheel;
};

}  // namespace client
