#pragma once

#include <QPointer>
#include <QWidget>

namespace velmora {

// Where the keyboard focus stood inside a part of a document view that a rebuild replaces: the
// focused widget and its place among the part's Tab stops. The replacement takes the focus back
// at the same place (the widget itself when a rebuild kept it), so a pick made with the keyboard
// does not drop the focus to the top of the window. UI thread.
class ScenarioSduiFocusSpot {
public:
    // The spot inside `part`; an empty spot when the focus is elsewhere.
    static ScenarioSduiFocusSpot inside(QWidget* part);

    // Gives the focus to the Tab stop of `fresh` at the spot's place (the last one when `fresh`
    // has fewer); nothing for an empty spot.
    void restore(QWidget* fresh) const;

private:
    QPointer<QWidget> _widget;
    int _place = -1;
};

}  // namespace velmora
