#include "client/features/export/widgets/export_format_selector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/data/stores/export_store.h"
#include "client/features/export/widgets/export_small_views.h"

namespace client {

FormatTile::FormatTile(const QString& icon, const QString& title, const QString& caption,
                       const ExportHue& hue, QWidget* parent)
    : AnimatedTile(200, parent),
      _hue(hue),
      _icon(new QLabel(icon, this)),
      _title(new QLabel(title, this)),
      _caption(new QLabel(caption, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(2);
    for (QLabel* label : {_icon, _title, _caption}) column->addWidget(label, 0, Qt::AlignHCenter);
    applyLook(0);
}

void FormatTile::applyLook(double t) {
    const QColor grey(0x9E, 0x9E, 0x9E);
    setStyleSheet(QStringLiteral("#tile { background: %1; border: %2px solid %3;"
                                 " border-radius: 10px; }")
                      .arg(mix(QColor(0xFA, 0xFA, 0xFA), _hue.shade50, t).name())
                      .arg(t > 0.5 ? 2 : 1)
                      .arg(mix(QColor(0xE0, 0xE0, 0xE0), _hue.base, t).name()));
    const QString accent = mix(grey, _hue.shade700, t).name();
    _icon->setStyleSheet(QStringLiteral("font-size: 20px; color: %1;").arg(accent));
    _title->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                              .arg(t > 0.5 ? accent : QStringLiteral("#616161")));
    _caption->setStyleSheet(QStringLiteral("font-size: 11px; color: #757575;"));
}

ExportFormatSelector::ExportFormatSelector(ExportStore& store, QWidget* parent)
    : QWidget(parent), _store(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new ExportSectionHeader(QStringLiteral("导出格式"), QStringLiteral("⤓"),
                                              ExportHue::orange(), std::nullopt, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    _tiles[0] = new FormatTile(QStringLiteral("▦"), QStringLiteral("Excel"),
                               QStringLiteral(".xlsx 文件"), ExportHue::green(), this);
    _tiles[1] = new FormatTile(QStringLiteral("📄"), QStringLiteral("CSV"),
                               QStringLiteral(".csv 逗号分隔"), ExportHue::blue(), this);
    _tiles[2] = new FormatTile(QStringLiteral("{ }"), QStringLiteral("JSON"),
                               QStringLiteral(".json 结构化"), ExportHue::orange(), this);
    for (int i = 0; i < 3; ++i) {
        row->addWidget(_tiles[i], 1);
        const auto format = models::ExportFormat(i);
        connect(_tiles[i], &FormatTile::clicked, this, [this, format] {
            if (_enabled && !_store.isExporting()) _store.updateFormat(format);
        });
    }
    column->addLayout(row);
    connect(&_store, &ExportStore::configChanged, this, &ExportFormatSelector::showStore);
    connect(&_store, &ExportStore::isExportingChanged, this, &ExportFormatSelector::showStore);
    showStore();
}

void ExportFormatSelector::setEnabledInput(bool enabled) {
    _enabled = enabled;
    showStore();
}

void ExportFormatSelector::showStore() {
    const auto chosen = _store.config().format;
    for (int i = 0; i < 3; ++i) {
        _tiles[i]->setEmphasised(models::ExportFormat(i) == chosen);
        _tiles[i]->setTappable(_enabled && !_store.isExporting());
    }
}

}  // namespace client
