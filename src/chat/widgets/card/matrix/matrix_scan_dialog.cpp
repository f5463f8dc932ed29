#include "chat/widgets/card/matrix/matrix_scan_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/owner_bound.h"

namespace chat {

namespace {

QWidget* scanDialogTitle() {
    auto* title = new QLabel(QStringLiteral("选择扫描仪"));
    QFont font = title->font();
    font.setPixelSize(18);
    font.setBold(true);
    title->setFont(font);
    return title;
}

QPushButton* scanCancelButton() {
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("scanCancel"));
    return cancel;
}

}  // namespace

MatrixScanDialog::MatrixScanDialog(QList<framework::ScannerDevice> devices, QWidget* parent)
    : framework::CommonAlertDialog(new QWidget, {scanCancelButton()}, scanDialogTitle(), parent),
      _devices(std::move(devices)) {
    setDismissible(false);
    setBarrierDismissible(false);
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (qsizetype i = 0; i < _devices.size(); ++i) {
        auto* entry = new QPushButton(entryText(_devices[i]));
        entry->setObjectName(QStringLiteral("scannerEntry"));
        entry->setMinimumHeight(40);
        entry->setStyleSheet(QStringLiteral("text-align:left; padding:0 12px;"));
        connect(entry, &QPushButton::clicked, this, [this, i] {
            if (_choice) return;
            _choice = _devices[i];
            pop(true);
        });
        column->addWidget(entry);
        _entries.append(entry);
    }
    _cancel = findChild<QPushButton*>(QStringLiteral("scanCancel"));
    connect(_cancel, &QPushButton::clicked, this, [this] {
        if (!_choice) pop(false);
    });
    // A press beside it does nothing; Escape answers as "取消" does.
    setEscapeButton(_cancel);
    // The keyboard starts on the first scanner, so Enter takes it, and walks the entries before
    // "取消", as they read.
    if (!_entries.isEmpty()) {
        _entries.first()->setFocus(Qt::OtherFocusReason);
        for (qsizetype i = 1; i < _entries.size(); ++i) setTabOrder(_entries[i - 1], _entries[i]);
        setTabOrder(_entries.last(), _cancel);
    }
    panel()->setMinimumWidth(320);  // the box's: as a layer the dialog covers the window
}

QString MatrixScanDialog::entryText(const framework::ScannerDevice& device) {
    return device.name.isEmpty() ? QStringLiteral("未知扫描仪") : device.name;
}

QCoro::Task<std::optional<framework::ScannerDevice>> showMatrixScanDialog(
    QWidget* context, QList<framework::ScannerDevice> devices) {
    QPointer<MatrixScanDialog> dialog =
        new MatrixScanDialog(std::move(devices), context ? context->window() : nullptr);
    framework::endWith(context, dialog, [dialog] { dialog->pop(false); });
    dialog->open();
    if (!co_await framework::signalOrGone(dialog.data(), &QDialog::finished))
        co_return std::nullopt;
    const auto choice = dialog->choice();
    dialog->deleteLater();
    co_return choice;
}

}  // namespace chat
