#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace framework {

// Where the keyboard focus is among the controls a screen makes anew on every rebuild: the
// focused control's object name and its place among the controls of that name. Taken from the
// old controls and given to the new ones, it keeps a keyboard user on the control just used
// instead of the focus falling back to the window's first control. UI thread only.
struct FocusPlace {
    QString name;
    qsizetype index = -1;

    // The focus among `tops` and everything inside them; none (index -1) when it is elsewhere
    // or its control has no object name.
    static FocusPlace among(const QList<QWidget*>& tops);
    // Focuses the control at the same place among `tops`, showing it first when its layout has
    // yet to; nothing when there is none.
    void restore(const QList<QWidget*>& tops) const;
};

}  // namespace framework
