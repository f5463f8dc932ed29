#include "widgets/charts/core/chart_zoom_controller.h"

#include <algorithm>
#include <cmath>

namespace widgets {

void ChartZoomController::setMaxScale(double maxScale) {
    _maxScale = std::isfinite(maxScale) ? std::max(1.0, maxScale) : 1.0;
    set(_scale, _offset);
}

void ChartZoomController::zoomBy(double factor, double anchor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const double scale = std::clamp(_scale * factor, 1.0, _maxScale);
    // The anchored point keeps its place: offset + anchor / scale stays the same.
    const double at = _offset + std::clamp(anchor, 0.0, 1.0) / _scale;
    set(scale, at - std::clamp(anchor, 0.0, 1.0) / scale);
}

void ChartZoomController::panBy(double fraction) {
    if (!std::isfinite(fraction)) return;
    set(_scale, _offset + fraction / _scale);
}

void ChartZoomController::reset() { set(1, 0); }

std::pair<double, double> ChartZoomController::window(double min, double max) const {
    const double span = max - min;
    const double from = min + span * _offset;
    return {from, from + span / _scale};
}

void ChartZoomController::set(double scale, double offset) {
    scale = std::clamp(scale, 1.0, _maxScale);
    offset = std::clamp(offset, 0.0, std::max(0.0, 1.0 - 1.0 / scale));
    if (scale == _scale && offset == _offset) return;
    _scale = scale;
    _offset = offset;
    Q_EMIT changed();
}

}  // namespace widgets
