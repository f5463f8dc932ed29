#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <optional>

#include "client/features/map/map_bundle.h"

namespace client {

// The runtime state of a map view: the attached bundle, the selected region and every
// region's state. Listeners hear changed() only when something actually changed.
class MapRuntimeController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes the bundle unless it is attached already: clears the selection and copies every
    // region's initial state.
    void attachBundle(const MapBundle& bundle);
    const std::optional<MapBundle>& bundle() const { return _bundle; }

    // An id, or none to clear.
    void selectRegion(std::optional<QString> regionId);
    const std::optional<QString>& selectedRegionId() const { return _selected; }
    // The selected region's centre in map pixels.
    std::optional<QPointF> selectedCenter() const;

    void setRegionState(const QString& regionId, MapRegionState state);
    // A region without an entry counts as normal.
    MapRegionState regionState(const QString& regionId) const;

Q_SIGNALS:
    void changed();

private:
    std::optional<MapBundle> _bundle;
    std::optional<QString> _selected;
    QHash<QString, MapRegionState> _states;
};

}  // namespace client
