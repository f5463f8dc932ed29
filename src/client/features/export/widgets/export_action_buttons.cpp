#include "client/features/export/widgets/export_action_buttons.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "client/data/stores/export_store.h"

namespace client {

ExportActionButtons::ExportActionButtons(ExportStore& store, QWidget* parent)
    : QWidget(parent),
      _store(store),
      _preview(new QPushButton(this)),
      _export(new QPushButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_preview);
    layout->addWidget(_export);
    _export->setDefault(true);
    connect(_preview, &QPushButton::clicked, this, [this] {
        if (_store.canPreview() && !_store.isPreviewing()) Q_EMIT previewRequested();
    });
    connect(_export, &QPushButton::clicked, this, [this] {
        if (_subjects >= 1 && _dataTypes >= 1 && !_store.isExporting()) Q_EMIT exportRequested();
    });
    for (auto signal : {&ExportStore::canPreviewChanged, &ExportStore::isPreviewingChanged,
                        &ExportStore::isExportingChanged, &ExportStore::previewDataChanged}) {
        connect(&_store, signal, this, &ExportActionButtons::showStore);
    }
    showStore();
}

void ExportActionButtons::refresh(int subjectCount, int dataTypeCount) {
    _subjects = subjectCount;
    _dataTypes = dataTypeCount;
    showStore();
}

void ExportActionButtons::showStore() {
    _preview->setVisible(_store.canPreview() || _store.isPreviewing());
    _preview->setText(_store.isPreviewing()  ? QStringLiteral("预览中...")
                      : _store.previewData() ? QStringLiteral("刷新预览")
                                             : QStringLiteral("预览数据"));
    _preview->setEnabled(_store.canPreview() && !_store.isPreviewing());
    const bool ready = _subjects >= 1 && _dataTypes >= 1;
    _export->setText(_store.isExporting() ? QStringLiteral("导出中...")
                     : ready
                         ? QStringLiteral("开始导出 (%1 人, %2 项)").arg(_subjects).arg(_dataTypes)
                         : QStringLiteral("请先选择被试和数据类型"));
    _export->setEnabled(ready && !_store.isExporting());
}

}  // namespace client
