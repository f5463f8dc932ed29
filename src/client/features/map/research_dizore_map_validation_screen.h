#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "client/features/map/map_bundle.h"

class QLabel;
class QPushButton;

namespace client {

class DizoreMapView;
class MapRuntimeController;

// The host check of the research map ("/map"): the map view over a fixed sample bundle beside a
// panel that shows the last tapped region and sets its state through the map's controller.
class ResearchDizoreMapValidationScreen : public QWidget {
    Q_OBJECT
public:
    explicit ResearchDizoreMapValidationScreen(QWidget* parent = nullptr);

    static MapBundle sampleBundle();

    MapRuntimeController* controller() const { return _controller; }
    DizoreMapView* mapView() const { return _mapView; }
    const std::optional<MapRegion>& selectedRegion() const { return _selected; }
    QLabel* regionLabel() const { return _regionLabel; }
    QLabel* moduleLabel() const { return _moduleLabel; }
    // "设为高亮", "设为锁定", "设为置灰", "恢复正常".
    const QList<QPushButton*>& stateButtons() const { return _stateButtons; }

private:
    void onRegionTap(const MapRegion& region);
    void showSelection();

    MapRuntimeController* _controller;
    DizoreMapView* _mapView;
    std::optional<MapRegion> _selected;
    QLabel* _regionLabel;
    QLabel* _moduleLabel;
    QList<QPushButton*> _stateButtons;
};

}  // namespace client
