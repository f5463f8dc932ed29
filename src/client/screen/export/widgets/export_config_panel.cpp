#include "client/screen/export/widgets/export_config_panel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "client/stores/export_store.h"

namespace client {

ExportConfigPanel::ExportConfigPanel(ExportStore& store, QWidget* parent)
    : QWidget(parent),
      _store(store),
      _format(new QComboBox(this)),
      _start(new QDateEdit(this)),
      _end(new QDateEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("导出配置"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("导出方案"), this));
    const QString names[] = {QStringLiteral("个人时序宽表"), QStringLiteral("小组多Sheet"),
                             QStringLiteral("小组横向快照")};
    auto* schemes = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        _schemes[i] = new QPushButton(names[i], this);
        _schemes[i]->setCheckable(true);
        schemes->addWidget(_schemes[i]);
        connect(_schemes[i], &QPushButton::clicked, this, [this, i] {
            if (!_store.isExporting()) _store.updateScheme(models::ExportScheme(i));
            showStore();
        });
    }
    layout->addLayout(schemes);
    layout->addWidget(new QLabel(QStringLiteral("文件格式"), this));
    _format->addItems({QStringLiteral("Excel (.xlsx)"), QStringLiteral("CSV (.csv)"),
                       QStringLiteral("JSON (.json)")});
    layout->addWidget(_format);
    layout->addWidget(new QLabel(QStringLiteral("时间范围"), this));
    auto* range = new QHBoxLayout;
    for (QDateEdit* edit : {_start, _end}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        range->addWidget(edit);
    }
    layout->addLayout(range);
    connect(_format, &QComboBox::activated, this,
            [this](int index) { _store.updateFormat(models::ExportFormat(index)); });
    const auto writeRange = [this] {
        const qint64 start = _start->date().startOfDay().toMSecsSinceEpoch();
        const qint64 end = _end->date().endOfDay().toMSecsSinceEpoch();
        _store.updateTimeRange(start, end);
    };
    connect(_start, &QDateEdit::dateChanged, this, writeRange);
    connect(_end, &QDateEdit::dateChanged, this, writeRange);
    connect(&_store, &ExportStore::configChanged, this, &ExportConfigPanel::showStore);
    connect(&_store, &ExportStore::isExportingChanged, this, &ExportConfigPanel::showStore);
    showStore();
}

void ExportConfigPanel::refresh(int selectedSubjectCount, bool enabled) {
    _subjects = selectedSubjectCount;
    _enabled = enabled;
    showStore();
}

void ExportConfigPanel::showStore() {
    const auto& config = _store.config();
    const bool open = _enabled && !_store.isExporting();
    const QString hints[] = {_subjects > 1 ? QStringLiteral("仅单个被试") : QString(),
                             _subjects == 1 ? QStringLiteral("需要多个被试") : QString(),
                             _subjects == 1 ? QStringLiteral("需要多个被试") : QString()};
    for (int i = 0; i < 3; ++i) {
        const bool allowed = _subjects == 1 ? i == 0 : _subjects > 1 && i > 0;
        _schemes[i]->setEnabled(open && allowed);
        _schemes[i]->setChecked(int(config.scheme) == i);
        _schemes[i]->setToolTip(_subjects == 0 ? QStringLiteral("未选择被试") : hints[i]);
    }
    const QSignalBlocker formatBlock(_format);
    const QSignalBlocker startBlock(_start);
    const QSignalBlocker endBlock(_end);
    _format->setCurrentIndex(int(config.format));
    _format->setEnabled(open);
    _start->setDate(QDateTime::fromMSecsSinceEpoch(config.startTime).date());
    _end->setDate(QDateTime::fromMSecsSinceEpoch(config.endTime).date());
    _start->setEnabled(open);
    _end->setEnabled(open);
}

}  // namespace client
