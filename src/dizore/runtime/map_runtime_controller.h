#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <optional>

#include "dizore/bundle/map_bundle.h"

namespace dizore {

// What changes while a map is shown: the attached bundle, the selected region and each
// region's current state. Each operation emits changed() at most once, and only when something
// changed; listeners run synchronously in the order they connected. UI thread only.
class MapRuntimeController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Nothing when the same bundle is attached already; otherwise clears the selection and
    // takes every region's own state.
    void attachBundle(const MapBundle& bundle);
    const std::optional<MapBundle>& bundle() const { return _bundle; }

    // An id not in the bundle is kept with no centre; none clears the selection.
    void selectRegion(std::optional<QString> regionId);
    void clearSelection() { selectRegion(std::nullopt); }
    const std::optional<QString>& selectedRegionId() const { return _selectedRegionId; }
    const std::optional<QPointF>& selectedCenter() const { return _selectedCenter; }

    // Any id is taken, also one the bundle lacks.
    void setRegionState(const QString& regionId, MapRegionState state);
    // normal for an id without an entry.
    MapRegionState stateFor(const QString& regionId) const;

    // The bundle's hit, or none when that region is disabled here: a region disabled through
    // the controller does not let the hit fall through.
    std::optional<MapRegion> hitTest(const QPointF& mapPoint) const;

Q_SIGNALS:
    void changed();

private:
    std::optional<MapBundle> _bundle;
    std::optional<QString> _selectedRegionId;
    std::optional<QPointF> _selectedCenter;
    QHash<QString, MapRegionState> _regionStates;
};

}  // namespace dizore
