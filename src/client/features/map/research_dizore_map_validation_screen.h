#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "dizore/bundle/map_region.h"

class QLabel;
class QPushButton;

namespace dizore {
class DizoreMapView;
class MapRuntimeController;
}  // namespace dizore

namespace client {

// The host check of the research map ("/map"): the map view over the built-in bundle beside a
// panel that shows the last tapped region and sets its state through the map's controller.
class ResearchDizoreMapValidationScreen : public QWidget {
    Q_OBJECT
public:
    explicit ResearchDizoreMapValidationScreen(QWidget* parent = nullptr);

    dizore::MapRuntimeController* controller() const { return _controller; }
    dizore::DizoreMapView* mapView() const { return _mapView; }
    const std::optional<dizore::MapRegion>& selectedRegion() const { return _selected; }
    QLabel* regionLabel() const { return _regionLabel; }
    QLabel* moduleLabel() const { return _moduleLabel; }
    // "设为高亮", "设为锁定", "设为置灰", "恢复正常".
    const QList<QPushButton*>& stateButtons() const { return _stateButtons; }

private:
    void onRegionTap(const dizore::MapRegion& region);
    void showSelection();

    dizore::MapRuntimeController* _controller;
    dizore::DizoreMapView* _mapView;
    std::optional<dizore::MapRegion> _selected;
    QLabel* _regionLabel;
    QLabel* _moduleLabel;
    QList<QPushButton*> _stateButtons;
};

}  // namespace client
