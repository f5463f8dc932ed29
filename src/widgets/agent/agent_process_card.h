#pragma once

#include <QList>
#include <QWidget>
#include <array>

#include "models/messages/agent_process_message.h"
#include "widgets/agent/agent_process_timeline.h"

class QLabel;
class QStackedLayout;

namespace framework {
class CircularSpinner;
class ElidedLabel;
}  // namespace framework

namespace widgets {

class AgentProcessPill;

// One group of the timeline: icon square, title, repeat pill, spinner while active, detail.
class AgentProcessTile : public QWidget {
    Q_OBJECT
public:
    explicit AgentProcessTile(QWidget* parent = nullptr);
    void setGroup(const AgentProcessTimelineGroup& group);
    QString title() const;
    QString detail() const;
    // 0 when the pill is hidden.
    int repeatCount() const;
    bool showsSpinner() const;
    bool active() const { return _active; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _icon;
    QLabel* _title;
    AgentProcessPill* _repeat;
    framework::CircularSpinner* _spinner;
    framework::ElidedLabel* _detail;
    QColor _color;
    bool _active = false;
};

// The timeline of a running agent: the run's events folded into groups of equal consecutive
// kinds, the last four groups shown (three while any group is active) under a header with the
// group count, and a note of how many earlier groups were folded away. Updated in place by
// setProcesses: one pass over the events, the same header, hint and tiles. UI thread.
class AgentProcessCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTiles = 4;

    AgentProcessCard(const QList<models::AgentProcessMessage>& processes, double width,
                     QWidget* parent = nullptr);

    void setProcesses(const QList<models::AgentProcessMessage>& processes);

    // What the card shows, for its hosts' tests.
    bool isEmptyState() const;
    bool running() const { return _running; }
    int groupCount() const { return _groupCount; }
    int hiddenCount() const { return _hidden; }
    QString statusText() const;
    QString subtitleText() const;
    QString hintText() const;
    // The visible tiles in order.
    QList<const AgentProcessTile*> tiles() const;

private:
    QStackedLayout* _stack;
    QWidget* _empty;
    QWidget* _timeline;
    QLabel* _subtitle;
    AgentProcessPill* _status;
    AgentProcessPill* _counter;
    QLabel* _hint;
    QWidget* _hintBox;
    std::array<AgentProcessTile*, kMaxTiles> _tiles{};
    std::array<QWidget*, kMaxTiles - 1> _connectors{};
    bool _running = false;
    int _groupCount = 0;
    int _hidden = 0;
    int _shown = 0;
};

}  // namespace widgets
