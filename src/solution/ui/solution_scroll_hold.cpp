#include "solution/ui/solution_scroll_hold.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace solution {

SolutionScrollHold::SolutionScrollHold(QScrollArea* area) : QObject(area), _area(area) {
    QScrollBar* bar = _area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &SolutionScrollHold::releaseWhenFits);
    connect(bar, &QScrollBar::rangeChanged, this, &SolutionScrollHold::releaseWhenFits);
}

void SolutionScrollHold::hold() {
    QWidget* page = _area->widget();
    if (!page) return;
    _held = true;
    page->setMinimumHeight(_area->verticalScrollBar()->value() + _area->viewport()->height());
    // After the pending layout: a change that did not shorten the page needs no pin.
    QTimer::singleShot(0, this, &SolutionScrollHold::releaseWhenFits);
}

// The height the page takes without the pin: its layout's, and at least the view's.
int SolutionScrollHold::naturalHeight() const {
    const QWidget* page = _area->widget();
    int height = page->sizeHint().height();
    if (const QLayout* layout = page->layout()) {
        height = layout->totalMinimumSize().height();
        if (layout->hasHeightForWidth())
            height = qMax(height, layout->totalHeightForWidth(page->width()));
    }
    return qMax(height, _area->viewport()->height());
}

void SolutionScrollHold::releaseWhenFits() {
    if (!_held || !_area->widget()) return;
    const int bottom = _area->verticalScrollBar()->value() + _area->viewport()->height();
    if (bottom > naturalHeight()) return;
    _held = false;
    _area->widget()->setMinimumHeight(0);
}

}  // namespace solution
