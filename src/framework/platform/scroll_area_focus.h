#pragma once

#include <QObject>

namespace framework {

// Lets Tab pass over a scroll area that holds controls of its own. Qt gives every scroll area a
// Tab stop, where the focus shows nowhere and the next key only scrolls, so each form in one
// cost a blind key press. Reached by Tab, such an area hands the focus on to the next control in
// the chain (its content's first); reached by Backtab, to the one before it. An area with nothing
// in it that takes the keyboard (a page of text) keeps its stop, where the arrow keys scroll it;
// a click still focuses any area. Only plain scroll areas are concerned: item views, text edits
// and the framework's virtual lists show their focus themselves. One filter serves the whole
// application; UI thread.
class ScrollAreaFocus : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once; later calls do nothing.
    static void install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollAreaFocus(QObject* parent) : QObject(parent) {}
};

}  // namespace framework
