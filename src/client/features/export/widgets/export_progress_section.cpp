#include "client/features/export/widgets/export_progress_section.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/data/export/export_utils.h"
#include "client/data/stores/export_store.h"
#include "framework/platform/circular_spinner.h"

namespace client {

namespace {

const QStringList kItemLabels = {QStringLiteral("文件路径"), QStringLiteral("文件大小"),
                                 QStringLiteral("记录数量"), QStringLiteral("导出耗时")};

QLabel* elidedLine(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

ExportProgressSection::ExportProgressSection(ExportStore& store, QWidget* parent)
    : QWidget(parent), _store(store) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _frame = new QFrame(this);
    _frame->setObjectName(QStringLiteral("exportProgressFrame"));
    outer->addWidget(_frame);
    auto* layout = new QVBoxLayout(_frame);

    auto* statusLine = new QHBoxLayout;
    _spinner = new framework::CircularSpinner(16, {}, _frame);
    _mark = new QLabel(_frame);
    _status = new QLabel(_frame);
    _status->setWordWrap(true);
    statusLine->addWidget(_spinner);
    statusLine->addWidget(_mark);
    statusLine->addWidget(_status, 1);
    layout->addLayout(statusLine);

    _bar = new QProgressBar(_frame);
    _bar->setRange(0, 100);
    _bar->setTextVisible(false);
    _bar->setFixedHeight(8);
    layout->addWidget(_bar);
    _percent = new QLabel(_frame);
    _percent->setAlignment(Qt::AlignCenter);
    _percent->setStyleSheet(
        QStringLiteral("background: #BBDEFB; border-radius: 10px; padding: 2px 10px;"));
    layout->addWidget(_percent, 0, Qt::AlignHCenter);

    _success = new QWidget(_frame);
    auto* panel = new QVBoxLayout(_success);
    panel->setContentsMargins(0, 6, 0, 0);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("✔ 导出成功"), _success);
    title->setStyleSheet(QStringLiteral("font-weight: 600; color: #2E7D32;"));
    _close = new QPushButton(QStringLiteral("✕"), _success);
    _close->setFlat(true);
    _close->setToolTip(QStringLiteral("关闭"));
    header->addWidget(title, 1);
    header->addWidget(_close);
    panel->addLayout(header);
    for (int i = 0; i < 3; ++i) {
        _items.append(elidedLine(_success));
        panel->addWidget(_items.last());
    }
    auto* lastLine = new QHBoxLayout;
    _items.append(elidedLine(_success));
    lastLine->addWidget(_items[2]);
    lastLine->addWidget(_items[3]);
    panel->addLayout(lastLine);
    _warnings = new QLabel(_success);
    _warnings->setWordWrap(true);
    _warnings->setStyleSheet(QStringLiteral("color: #E65100;"));
    panel->addWidget(_warnings);
    layout->addWidget(_success);

    _error = new QLabel(_frame);
    _error->setWordWrap(true);
    _error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _error->setStyleSheet(QStringLiteral("color: #D32F2F; background: #FFEBEE; padding: 6px;"));
    layout->addWidget(_error);

    connect(_close, &QPushButton::clicked, &_store, &ExportStore::clearResult);
    for (auto signal : {&ExportStore::statusMessageChanged, &ExportStore::progressChanged,
                        &ExportStore::isExportingChanged, &ExportStore::resultChanged,
                        &ExportStore::errorMessageChanged, &ExportStore::warningsChanged}) {
        connect(&_store, signal, this, &ExportProgressSection::showStore);
    }
    showStore();
}

QStringList ExportProgressSection::resultItems() const {
    QStringList out;
    for (const QLabel* item : _items) out.append(item->text());
    return out;
}

void ExportProgressSection::showStore() {
    const auto& result = _store.result();
    const bool exporting = _store.isExporting();
    const bool failed = _store.errorMessage().has_value();
    setVisible(exporting || result || failed);
    _frame->setStyleSheet(
        exporting ? QStringLiteral("#exportProgressFrame { background: #E3F2FD; border: 1px "
                                   "solid #90CAF9; border-radius: 8px; }")
                  : QStringLiteral("#exportProgressFrame { background: #E8F5E9; border: 1px "
                                   "solid #A5D6A7; border-radius: 8px; }"));
    _spinner->setVisible(exporting);
    _mark->setVisible(!exporting);
    _mark->setText(failed ? QStringLiteral("⛔") : QStringLiteral("✔"));
    _status->setText(_store.statusMessage());
    const int percent = qRound(_store.progress() * 100);
    _bar->setVisible(exporting);
    _bar->setValue(percent);
    _percent->setVisible(exporting);
    _percent->setText(QString::number(percent) + u'%');

    const bool success = result && result->success;
    _success->setVisible(success);
    if (success) {
        const QStringList values = {
            result->filePath.value_or(QString()), ExportUtils::formatFileSize(result->fileSize),
            QString::number(result->recordCount), ExportUtils::formatDuration(result->durationMs)};
        for (int i = 0; i < _items.size(); ++i) {
            _items[i]->setText(kItemLabels[i] + QStringLiteral(": ") + values[i]);
            _items[i]->setToolTip(values[i]);
        }
    }
    _warnings->setVisible(success && !_store.warnings().isEmpty());
    _warnings->setText(_store.warnings().join(u'\n'));
    _error->setVisible(failed);
    _error->setText(_store.errorMessage().value_or(QString()));
}

}  // namespace client
