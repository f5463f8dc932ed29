#include "client/screen/export/widgets/device_health_data_type_selector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/screen/export/widgets/export_small_views.h"
#include "client/screen/export/widgets/icon_selectable_chip.h"
#include "client/screen/export/widgets/metadata_cards.h"
#include "framework/platform/flow_layout.h"

namespace client {

DeviceHealthDataTypeSelector::DeviceHealthDataTypeSelector(const Inputs& in, QWidget* parent)
    : QWidget(parent) {
    const ExportHue& purple = ExportHue::purple();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(
        new ExportSectionHeader(
            QStringLiteral("设备健康数据"), QStringLiteral("♡"), purple,
            QStringLiteral("%1/%2").arg(in.selectedTypes.size()).arg(in.dataTypes.size()), this),
        1);
    if (in.hasSelectAll) {
        auto* all = new QPushButton(QStringLiteral("☑ 全选"), this);
        all->setFlat(true);
        connect(all, &QPushButton::clicked, this,
                &DeviceHealthDataTypeSelector::selectAllRequested);
        header->addWidget(all);
    }
    column->addLayout(header);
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
        auto* row = new QHBoxLayout;
        row->addWidget(new ExportSectionHeader(QStringLiteral("数据类型结构"), QStringLiteral("▦"),
                                               purple, std::nullopt, this),
                       1);
        auto* refresh = new QPushButton(QStringLiteral("⟳ 刷新"), this);
        refresh->setFlat(true);
        connect(refresh, &QPushButton::clicked, this,
                &DeviceHealthDataTypeSelector::refreshRequested);
        row->addWidget(refresh);
        column->addLayout(row);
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
