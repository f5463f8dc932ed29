#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

#include "framework/platform/document_scanner.h"
#include "framework/widgets/dialogs.h"

namespace chat {

// Scanning one page for a card: discovery, the "选择扫描仪" dialog, the progress dialog and the
// scanned file. The text input variant opens the choice only for a non-empty list; the OCR
// variant ignores a start while busy and opens it also for an empty list. A scan that delivers
// no image within 120 s is cancelled and fails with "超时". The scanned page is written as a
// private JPEG (ScannedFormStore) that the flow removes when a newer one replaces it, on
// forgetImage() and on dispose(). Holds at most one list and one image subscription. UI thread.
class DocumentScanFlow : public QObject {
    Q_OBJECT
public:
    enum class Variant { textInput, ocr };
    static constexpr int kScanTimeoutMs = 120'000;

    DocumentScanFlow(Variant variant, std::shared_ptr<framework::DocumentScanner> scanner,
                     QObject* parent = nullptr);
    ~DocumentScanFlow() override;

    // _startDocumentScan: dialogs open over the window of `context`. Without a scanner service
    // the toast "获取扫描仪失败: " names it.
    void start(QWidget* context);
    // Cancels both subscriptions, clears the busy flag, closes the progress dialog and removes
    // the scanned file.
    void dispose();
    // The scanned file is no longer needed (after its upload): removed.
    void forgetImage();

    bool isBusy() const { return _busy; }
    const QList<framework::ScannerDevice>& scanners() const { return _scanners; }
    std::optional<framework::ScannerDevice> selected() const { return _selected; }
    QString scannedFile() const { return _scannedFile; }
    bool hasListSubscription() const { return bool(_listChanged); }
    bool hasImageSubscription() const { return bool(_imageArrived); }
    framework::CommonAlertDialog* progressDialog() const { return _progress; }
    // For tests: how long a scan may stay without an answer.
    void setScanTimeout(int milliseconds) { _timeoutMs = milliseconds; }

Q_SIGNALS:
    // A scan began: the owner's chosen image is cleared.
    void scanStarted();
    // The page was scanned and written to `path`; the owner makes it its chosen image.
    void imageScanned(const QString& path);
    // The owner redraws (the OCR variant's options dialog after a choice was refused).
    void redrawRequested();

private:
    void onDevices(const QList<framework::ScannerDevice>& devices);
    void onDevicesFailed(const QString& error);
    void choose();
    void startScan(const framework::ScannerDevice& device);
    void onImage(const QImage& image);
    void onScanFailed(const QString& error);
    void finishScan();
    void showProgress();
    void dismissProgress();
    void cancelListSubscription();
    void cancelImageSubscription();

    Variant _variant;
    std::shared_ptr<framework::DocumentScanner> _scanner;
    QPointer<QWidget> _context;
    QList<framework::ScannerDevice> _scanners;
    bool _busy = false;
    bool _choosing = false;
    std::optional<framework::ScannerDevice> _selected;
    QPointer<framework::CommonAlertDialog> _progress;
    QMetaObject::Connection _listChanged;
    QMetaObject::Connection _listFailed;
    QMetaObject::Connection _imageArrived;
    QMetaObject::Connection _imageFailed;
    QTimer _timeout;
    int _timeoutMs = kScanTimeoutMs;
    QString _scannedFile;
    int _generation = 0;  // a scan's answers after dispose() or a newer scan are dropped
};

}  // namespace chat
