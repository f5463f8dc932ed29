#include "client/features/export/widgets/data_type_selector.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "client/features/export/widgets/export_small_views.h"
#include "client/features/export/widgets/metadata_cards.h"
#include "client/features/export/widgets/selectable_chip.h"
#include "framework/platform/flow_layout.h"

namespace client {

QString DataTypeSelector::chipLabel(const QString& name) {
    QString label = name;
    label.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return label.trimmed();
}

DataTypeSelector::DataTypeSelector(const Inputs& in, QWidget* parent) : QWidget(parent) {
    const ExportHue& hue = in.isForm ? ExportHue::green() : ExportHue::blue();
    const QString title = in.isForm ? QStringLiteral("表单数据") : QStringLiteral("问卷数据");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (in.isLoading) {
        column->addWidget(new LoadingState(
            QStringLiteral("正在加载") + title + QStringLiteral("..."), hue.base, this));
        return;
    }
    if (in.error) {
        column->addWidget(new ExportErrorBox(QStringLiteral("加载失败: ") + *in.error, this));
        return;
    }
    if (in.configs.isEmpty()) {
        column->addWidget(new ExportEmptyHint(QStringLiteral("暂无可用") + title,
                                              in.isForm ? QStringLiteral("📋") : QStringLiteral("❓"),
                                              this));
        return;
    }
    auto* header = new ExportSectionHeader(
        title, in.isForm ? QStringLiteral("📋") : QStringLiteral("❓"), hue,
        QStringLiteral("%1/%2").arg(in.selectedIds.size()).arg(in.configs.size()), this);
    if (in.hasSelectAll) {
        connect(header->addButton(QStringLiteral("☑ 全选")), &QPushButton::clicked, this,
                &DataTypeSelector::selectAllRequested);
    }
    column->addWidget(header);
    auto* wrap = new QWidget(this);
    auto* flow = new framework::FlowLayout(8, 8, wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto addChip = [&](const framework::ChatConfig& config, bool selected) {
        auto* chip = new SelectableChip(chipLabel(config.name), hue.base, wrap);
        chip->setSelected(selected);
        const qint64 id = config.id;
        connect(chip, &QPushButton::clicked, this,
                [this, id, selected] { Q_EMIT toggled(id, !selected); });
        flow->addWidget(chip);
        _chips.append(chip);
    };
    for (const auto& config : in.configs) {
        if (in.selectedIds.contains(config.id)) addChip(config, true);
    }
    for (const auto& config : in.availableConfigs) addChip(config, false);
    column->addWidget(wrap);
    if (!in.selectedIds.isEmpty() && in.hasRefreshMetadata &&
        !(in.isForm ? in.formMetadata.isEmpty() : in.quizMetadata.isEmpty())) {
        addMetadataSection(in);
    }
}

void DataTypeSelector::addMetadataSection(const Inputs& in) {
    const ExportHue& hue = in.isForm ? ExportHue::green() : ExportHue::blue();
    auto* header = new ExportSectionHeader(
        in.isForm ? QStringLiteral("表单元数据") : QStringLiteral("问卷元数据"),
        QStringLiteral("▦"), hue, std::nullopt, this);
    _refresh = header->addButton(QStringLiteral("⟳ 刷新"));
    connect(_refresh, &QPushButton::clicked, this, &DataTypeSelector::refreshMetadataRequested);
    layout()->addWidget(header);
    // The name of the configuration with the id, else of the first one, else "未知".
    const auto nameOf = [&](qint64 id) {
        for (const auto& config : in.configs) {
            if (config.id == id) return config.name;
        }
        return in.configs.isEmpty() ? QStringLiteral("未知") : in.configs.first().name;
    };
    for (qint64 id : in.selectedIds) {
        if (in.isForm) {
            const auto it = in.formMetadata.constFind(id);
            if (it != in.formMetadata.constEnd())
                layout()->addWidget(new FormMetadataCard(nameOf(id), *it, hue, this));
        } else {
            const auto it = in.quizMetadata.constFind(id);
            if (it != in.quizMetadata.constEnd())
                layout()->addWidget(new QuizMetadataCard(nameOf(id), *it, hue, this));
        }
    }
}

}  // namespace client
