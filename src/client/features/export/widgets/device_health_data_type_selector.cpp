#include "client/features/export/widgets/device_health_data_type_selector.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "client/features/export/widgets/export_small_views.h"
#include "client/features/export/widgets/icon_selectable_chip.h"
#include "client/features/export/widgets/metadata_cards.h"
#include "framework/platform/flow_layout.h"

namespace client {

DeviceHealthDataTypeSelector::DeviceHealthDataTypeSelector(const Inputs& in, QWidget* parent)
    : QWidget(parent) {
    const ExportHue& purple = ExportHue::purple();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new ExportSectionHeader(
        QStringLiteral("设备健康数据"), QStringLiteral("♡"), purple,
        QStringLiteral("%1/%2").arg(in.selectedTypes.size()).arg(in.dataTypes.size()), this);
    if (in.hasSelectAll) {
        connect(header->addButton(QStringLiteral("☑ 全选")), &QPushButton::clicked, this,
                &DeviceHealthDataTypeSelector::selectAllRequested);
    }
    column->addWidget(header);
    auto* wrap = new QWidget(this);
    auto* flow = new framework::FlowLayout(10, 10, wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& option : in.dataTypes) {
        const bool selected = in.selectedTypes.contains(option.code);
        auto* chip = new IconSelectableChip(option.name, ExportStyles::glyph(option.icon), purple,
                                            option.isImplemented, wrap);
        chip->setSelectedNow(selected);
        chip->setTapAction(in.enabled);
        const qint64 code = option.code;
        connect(chip, &IconSelectableChip::clicked, this,
                [this, code, selected] { Q_EMIT toggled(code, !selected); });
        flow->addWidget(chip);
        _chips.append(chip);
    }
    column->addWidget(wrap);
    if (in.isLoading) {
        column->addWidget(
            new LoadingState(QStringLiteral("正在加载设备数据结构..."), purple.base, this));
    } else if (!in.selectedTypes.isEmpty() && !in.metadata.isEmpty() && in.hasRefresh) {
        auto* structure = new ExportSectionHeader(QStringLiteral("数据类型结构"),
                                                  QStringLiteral("▦"), purple, std::nullopt, this);
        connect(structure->addButton(QStringLiteral("⟳ 刷新")), &QPushButton::clicked, this,
                &DeviceHealthDataTypeSelector::refreshRequested);
        column->addWidget(structure);
        for (qint64 code : in.selectedTypes) {
            const auto it = in.metadata.constFind(code);
            if (it == in.metadata.constEnd()) continue;
            QString name = QStringLiteral("设备");
            for (const auto& option : in.dataTypes) {
                if (option.code == code) name = option.name;
            }
            column->addWidget(new TableMetadataCard(name, it->headers, purple, this));
        }
    }
}

}  // namespace client
