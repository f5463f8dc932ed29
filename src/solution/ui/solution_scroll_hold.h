#pragma once

#include <QObject>

class QScrollArea;

namespace solution {

// Keeps the page of a vertical scroll area (widget resizable) from getting shorter beneath the
// reader: `hold` pins the page's height at the bottom of what the view shows, so a change that
// shortens the page leaves the scroll position where it was. The pin goes as soon as the view
// lies within the page's own height again, by scrolling or by the page growing. UI thread.
class SolutionScrollHold : public QObject {
public:
    explicit SolutionScrollHold(QScrollArea* area);

    void hold();
    bool held() const { return _held; }

private:
    int naturalHeight() const;
    void releaseWhenFits();

    QScrollArea* _area;
    bool _held = false;
};

}  // namespace solution
