#include "client/features/export/widgets/export_config_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/features/export/widgets/export_format_selector.h"
#include "client/features/export/widgets/export_scheme_selector.h"
#include "client/features/export/widgets/time_range_selector.h"

namespace client {

ExportConfigPanel::ExportConfigPanel(ExportStore& store, QWidget* parent)
    : QWidget(parent),
      _schemes(new ExportSchemeSelector(store, this)),
      _formats(new ExportFormatSelector(store, this)),
      _range(new TimeRangeSelector(store, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(QStringLiteral("⚙"), this);
    icon->setStyleSheet(QStringLiteral("font-size: 18px; color: #3F51B5;"));
    header->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("导出配置"), this);
    title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    header->addWidget(title);
    header->addStretch(1);
    layout->addLayout(header);
    layout->addWidget(_schemes);
    layout->addWidget(_formats);
    layout->addWidget(_range);
}

void ExportConfigPanel::refresh(int selectedSubjectCount, bool enabled) {
    _schemes->setSubjectCount(selectedSubjectCount);
    _formats->setEnabledInput(enabled);
    _range->setEnabledInput(enabled);
}

}  // namespace client
