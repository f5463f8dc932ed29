#include "chat/widgets/card/sub_widgets/document_scan_flow.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFuture>
#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "chat/chat_logging.h"
#include "chat/widgets/card/matrix/matrix_scan_dialog.h"
#include "chat/widgets/card/sub_widgets/scanned_form_store.h"
#include "framework/config/application.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"

namespace chat {

namespace {

QCoro::Task<QString> writeScannedPage(QImage image) {
    QFuture<QString> writing = QtConcurrent::run([image] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull()) image.save(&buffer, "JPEG", 100);
        return bytes.isEmpty() ? QString() : ScannedFormStore::write(bytes);
    });
    co_return co_await writing;
}

}  // namespace

DocumentScanFlow::DocumentScanFlow(Variant variant,
                                   std::shared_ptr<framework::DocumentScanner> scanner,
                                   QObject* parent)
    : QObject(parent), _variant(variant), _scanner(std::move(scanner)) {
    _timeout.setSingleShot(true);
    connect(&_timeout, &QTimer::timeout, this, [this] {
        if (!_selected) return;
        _scanner->cancel();
        onScanFailed(QStringLiteral("超时"));
    });
}

DocumentScanFlow::~DocumentScanFlow() { dispose(); }

void DocumentScanFlow::start(QWidget* context) {
    if (_variant == Variant::ocr && _busy) return;
    if (!_scanner) {
        framework::Application::toast(QStringLiteral("获取扫描仪失败: ") +
                                      QStringLiteral("没有扫描服务"));
        return;
    }
    _context = context;
    _busy = true;
    _scanners.clear();
    cancelListSubscription();
    _listChanged = connect(_scanner.get(), &framework::DocumentScanner::devicesChanged, this,
                           &DocumentScanFlow::onDevices);
    _listFailed = connect(_scanner.get(), &framework::DocumentScanner::devicesFailed, this,
                          &DocumentScanFlow::onDevicesFailed);
    _scanner->requestDevices();
}

void DocumentScanFlow::onDevices(const QList<framework::ScannerDevice>& devices) {
    _scanners = devices;
    if (devices.isEmpty()) framework::Application::toast(QStringLiteral("未检测到可用扫描仪"));
    if (_variant == Variant::textInput) {
        _busy = false;
        if (!devices.isEmpty()) choose();
        return;
    }
    cancelListSubscription();
    if (!_context) {
        _busy = false;
        return;
    }
    choose();
}

void DocumentScanFlow::onDevicesFailed(const QString& error) {
    _busy = false;
    if (_variant == Variant::ocr) cancelListSubscription();
    qCWarning(lcChat) << "获取扫描仪失败" << error;
    framework::Application::toast(QStringLiteral("获取扫描仪失败: ") + error);
}

void DocumentScanFlow::choose() {
    // One choice at a time: a list published while it is open does not stack another.
    if (_choosing) return;
    _choosing = true;
    framework::bindTo(
        this, showMatrixScanDialog(_context, _scanners),
        [this](std::optional<framework::ScannerDevice> device) {
            _choosing = false;
            if (!device) {
                if (_variant == Variant::ocr) {
                    _busy = false;
                    Q_EMIT redrawRequested();
                }
                return;
            }
            _selected = device;
            showProgress();
            startScan(*device);
        },
        QStringLiteral("scanner choice"));
}

void DocumentScanFlow::startScan(const framework::ScannerDevice& device) {
    Q_EMIT scanStarted();
    _busy = true;
    cancelImageSubscription();
    ++_generation;
    _imageArrived = connect(_scanner.get(), &framework::DocumentScanner::imageReady, this,
                            &DocumentScanFlow::onImage);
    _imageFailed = connect(_scanner.get(), &framework::DocumentScanner::scanFailed, this,
                           &DocumentScanFlow::onScanFailed);
    qCInfo(lcChat).noquote() << QStringLiteral("开始使用扫描仪: ") + device.name;
    _timeout.start(_timeoutMs);
    _scanner->scan(device.name);
}

void DocumentScanFlow::onImage(const QImage& image) {
    cancelImageSubscription();
    _timeout.stop();
    const int generation = _generation;
    framework::bindTo(
        this, writeScannedPage(image),
        [this, generation](QString path) {
            if (generation != _generation) {
                ScannedFormStore::remove(path);
                return;
            }
            finishScan();
            if (path.isEmpty()) {
                framework::Application::toast(QStringLiteral("扫描失败：未获取到有效图像"));
                return;
            }
            if (_scannedFile != path) ScannedFormStore::remove(_scannedFile);
            _scannedFile = path;
            framework::Application::toast(QStringLiteral("扫描成功，已获取图像"));
            Q_EMIT imageScanned(path);
        },
        QStringLiteral("scanned page"));
}

void DocumentScanFlow::onScanFailed(const QString& error) {
    _timeout.stop();
    cancelImageSubscription();
    finishScan();
    qCWarning(lcChat) << "扫描失败" << error;
    framework::Application::toast(QStringLiteral("扫描失败: ") + error);
}

void DocumentScanFlow::finishScan() {
    _busy = false;
    _selected.reset();
    dismissProgress();
}

void DocumentScanFlow::showProgress() {
    dismissProgress();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new framework::CircularSpinner(36), 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(QStringLiteral("正在扫描中，请稍候...")), 0, Qt::AlignHCenter);
    auto* dialog = new framework::CommonAlertDialog(content, {}, nullptr,
                                                    _context ? _context->window() : nullptr);
    dialog->setDismissible(false);
    dialog->setBarrierDismissible(false);
    _progress = dialog;
    dialog->open();
}

void DocumentScanFlow::dismissProgress() {
    if (auto* dialog = _progress.data()) {
        _progress = nullptr;
        dialog->pop();
        dialog->deleteLater();
    }
}

void DocumentScanFlow::forgetImage() {
    ScannedFormStore::remove(_scannedFile);
    _scannedFile.clear();
}

void DocumentScanFlow::dispose() {
    if (_selected && _scanner) _scanner->cancel();
    cancelListSubscription();
    cancelImageSubscription();
    ++_generation;
    _timeout.stop();
    _busy = false;
    _selected.reset();
    dismissProgress();
    forgetImage();
}

void DocumentScanFlow::cancelListSubscription() {
    disconnect(_listChanged);
    disconnect(_listFailed);
    _listChanged = {};
    _listFailed = {};
}

void DocumentScanFlow::cancelImageSubscription() {
    disconnect(_imageArrived);
    disconnect(_imageFailed);
    _imageArrived = {};
    _imageFailed = {};
}

}  // namespace chat
