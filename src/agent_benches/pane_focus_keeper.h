#pragma once

#include <QPointer>
#include <QWidget>

namespace agent_benches {

// Keeps the keyboard focus across a rebuild that moves a bench's panes into a new splitter:
// hiding a pane hands the focus on. When the guard ends, the widget inside `page` that had the
// focus as it began gets it back, if it still exists and is shown. UI thread only.
class PaneFocusKeeper {
public:
    explicit PaneFocusKeeper(const QWidget* page);
    ~PaneFocusKeeper();
    PaneFocusKeeper(const PaneFocusKeeper&) = delete;
    PaneFocusKeeper& operator=(const PaneFocusKeeper&) = delete;

private:
    QPointer<QWidget> _focused;
};

}  // namespace agent_benches
