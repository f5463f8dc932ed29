#include "client/screen/export/widgets/export_progress_section.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/stores/export_store.h"

namespace client {

namespace {

QString sizeText(qint64 bytes) {
    if (bytes < 1024 * 1024)
        return QString::number(qRound64(bytes / 1024.0)) + QStringLiteral("KB");
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1) + QStringLiteral("MB");
}

}  // namespace

ExportProgressSection::ExportProgressSection(ExportStore& store, QWidget* parent)
    : QWidget(parent),
      _store(store),
      _status(new QLabel(this)),
      _bar(new QProgressBar(this)),
      _result(new QLabel(this)),
      _close(new QPushButton(QStringLiteral("关闭"), this)),
      _error(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_status);
    layout->addWidget(_bar);
    layout->addWidget(_result);
    layout->addWidget(_close);
    layout->addWidget(_error);
    _bar->setRange(0, 100);
    _bar->setFormat(QStringLiteral("%p%"));
    _result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _result->setWordWrap(true);
    _error->setWordWrap(true);
    _error->setStyleSheet(QStringLiteral("color: #D32F2F; background: #FFEBEE; padding: 6px;"));
    connect(_close, &QPushButton::clicked, &_store, &ExportStore::clearResult);
    for (auto signal : {&ExportStore::statusMessageChanged, &ExportStore::progressChanged,
                        &ExportStore::isExportingChanged, &ExportStore::resultChanged,
                        &ExportStore::errorMessageChanged}) {
        connect(&_store, signal, this, &ExportProgressSection::showStore);
    }
    showStore();
}

void ExportProgressSection::showStore() {
    const auto& result = _store.result();
    setVisible(_store.isExporting() || result || _store.errorMessage());
    _status->setText(_store.statusMessage());
    _bar->setVisible(_store.isExporting());
    _bar->setValue(qRound(_store.progress() * 100));
    const bool success = result && result->success;
    _result->setVisible(success);
    _close->setVisible(success);
    if (success) {
        _result->setText(
            QStringLiteral("导出成功\n文件路径: %1\n文件大小: %2\n记录数量: %3\n导出耗时: %4 ms")
                .arg(result->filePath.value_or(QString()), sizeText(result->fileSize))
                .arg(result->recordCount)
                .arg(result->durationMs));
    }
    _error->setVisible(_store.errorMessage().has_value());
    _error->setText(_store.errorMessage().value_or(QString()));
}

}  // namespace client
