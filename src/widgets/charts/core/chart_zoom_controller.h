#pragma once

#include <QObject>
#include <utility>

namespace widgets {

// A horizontal zoom and pan shared by several charts, so that zooming or panning one moves all
// of them alike. The scale runs from 1 (the whole span) to `maxScale`; the offset is the
// fraction of the whole span left of the visible window, kept inside [0, 1 - 1/scale]. UI
// thread.
class ChartZoomController : public QObject {
    Q_OBJECT

public:
    explicit ChartZoomController(QObject* parent = nullptr) : QObject(parent) {}

    double scale() const { return _scale; }
    double offset() const { return _offset; }
    double maxScale() const { return _maxScale; }
    // At least 1; a smaller scale in use shrinks to it.
    void setMaxScale(double maxScale);

    // Scales by `factor` about `anchor`, the point's fraction (0 to 1) of the visible window,
    // which stays where it is.
    void zoomBy(double factor, double anchor);
    // Moves the window by `fraction` of its own width (positive: later values).
    void panBy(double fraction);
    void reset();

    // The visible part of the span [min, max].
    std::pair<double, double> window(double min, double max) const;

Q_SIGNALS:
    void changed();

private:
    void set(double scale, double offset);

    double _scale = 1;
    double _offset = 0;
    double _maxScale = 1;
};

}  // namespace widgets
