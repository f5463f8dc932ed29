#include "client/features/map/research_dizore_map_validation_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/features/common/global.h"
#include "dizore/runtime/map_runtime_controller.h"
#include "dizore/widgets/dizore_map_view.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

using dizore::MapRegion;
using dizore::MapRegionState;

ResearchDizoreMapValidationScreen::ResearchDizoreMapValidationScreen(QWidget* parent)
    : QWidget(parent),
      _controller(new dizore::MapRuntimeController(this)),
      _regionLabel(new QLabel),
      _moduleLabel(new QLabel) {
    setObjectName(QStringLiteral("mapValidation"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new framework::PageAppBar(QStringLiteral("Dizore 地图接入验证"), {}, this);
    bar->showBackWhenPoppable();
    column->addWidget(bar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    _mapView = new dizore::DizoreMapView(
        {.bundle = dizore::MapBundle::researchSiteMap(),
         .controller = _controller,
         .onRegionTap = [this](const MapRegion& region) { onRegionTap(region); },
         .minZoom = 0.35,
         .maxZoom = 2.5,
         .initialZoom = 0.28,
         .initialPosition = {0, 0},
         .runtimeOptions = {}},
        this);
    row->addWidget(_mapView, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("validationPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#validationPanel { background: #F8FAFC; }"));
    panel->setFixedWidth(320);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(20, 20, 20, 20);
    panelColumn->setSpacing(0);
    auto* heading = new QLabel(QStringLiteral("宿主验证"), panel);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    panelColumn->addWidget(heading);
    panelColumn->addSpacing(16);
    _regionLabel->setParent(panel);
    panelColumn->addWidget(_regionLabel);
    panelColumn->addSpacing(6);
    _moduleLabel->setParent(panel);
    panelColumn->addWidget(_moduleLabel);
    panelColumn->addSpacing(24);
    const struct {
        const char* text;
        MapRegionState state;
    } actions[] = {{"设为高亮", MapRegionState::highlighted},
                   {"设为锁定", MapRegionState::locked},
                   {"设为置灰", MapRegionState::disabled},
                   {"恢复正常", MapRegionState::normal}};
    for (const auto& action : actions) {
        if (!_stateButtons.isEmpty()) panelColumn->addSpacing(10);
        auto* button = new QPushButton(QString::fromUtf8(action.text), panel);
        button->setMinimumHeight(40);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: #438AFF; color: white; border-radius: 20px; }"
                           "QPushButton:disabled { background: #CBD5E1; color: #F8FAFC; }"));
        const MapRegionState state = action.state;
        connect(button, &QPushButton::clicked, this, [this, state] {
            if (_selected) _controller->setRegionState(_selected->id, state);
        });
        _stateButtons.append(button);
        panelColumn->addWidget(button);
    }
    panelColumn->addStretch();
    auto* note = new QLabel(
        QStringLiteral("验证点：桌面宿主传入地图包、接收点击回调、控制区域状态。"), panel);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #64748B;"));
    panelColumn->addWidget(note);
    row->addWidget(panel);
    column->addLayout(row, 1);
    showSelection();
}

void ResearchDizoreMapValidationScreen::onRegionTap(const MapRegion& region) {
    _selected = region;
    showSelection();
    Global::showSnackBar(QStringLiteral("宿主收到区域点击：") + region.name);
}

void ResearchDizoreMapValidationScreen::showSelection() {
    _regionLabel->setText(QStringLiteral("区域：") +
                          (_selected ? _selected->name : QStringLiteral("未选择区域")));
    _moduleLabel->setText(QStringLiteral("模块：") +
                          (_selected ? _selected->moduleId : QStringLiteral("-")));
    for (QPushButton* button : _stateButtons) button->setEnabled(_selected.has_value());
}

}  // namespace client
