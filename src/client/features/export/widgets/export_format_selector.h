#pragma once

#include <QWidget>

#include "client/features/export/widgets/animated_tile.h"
#include "client/features/export/widgets/export_styles.h"
#include "models/export/export_config.h"

class QLabel;

namespace client {

class ExportStore;

// One format tile: icon, title and caption, drawn in its accent colour when chosen. UI thread.
class FormatTile : public AnimatedTile {
    Q_OBJECT
public:
    FormatTile(const QString& icon, const QString& title, const QString& caption,
               const ExportHue& hue, QWidget* parent = nullptr);
    QLabel* title() const { return _title; }

protected:
    void applyLook(double t) override;

private:
    const ExportHue& _hue;
    QLabel* _icon;
    QLabel* _title;
    QLabel* _caption;
};

// "导出格式": Excel, CSV and JSON side by side, the store's format chosen. A tap while enabled
// and the store is not exporting calls updateFormat; every format is offered for every scheme.
// Follows the store's configuration and export state. UI thread.
class ExportFormatSelector : public QWidget {
    Q_OBJECT
public:
    ExportFormatSelector(ExportStore& store, QWidget* parent = nullptr);
    void setEnabledInput(bool enabled);
    FormatTile* tile(models::ExportFormat format) const { return _tiles[int(format)]; }

private:
    void showStore();

    ExportStore& _store;
    FormatTile* _tiles[3];
    bool _enabled = true;
};

}  // namespace client
