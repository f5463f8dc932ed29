#include "plat/scanner/sane_document_scanner.h"

#include <sane/sane.h>

#include <QLoggingCategory>
#include <variant>

#include "plat/scanner/scan_frame_image.h"

namespace plat {

namespace {

Q_LOGGING_CATEGORY(lcScanner, "scanner")

QString saneError(SANE_Status status) { return QString::fromUtf8(sane_strstatus(status)); }

// What a worker job hands back: the result or the error text.
template <class T>
using Outcome = std::variant<T, QString>;

}  // namespace

// The library state the worker owns; the handle is also read by cancel() on the UI thread.
struct SaneDocumentScanner::Shared {
    bool initialised = false;
    SANE_Status initStatus = SANE_STATUS_GOOD;
    QMutex lock;
    SANE_Handle handle = nullptr;  // the device being read, under `lock`

    // On the worker.
    SANE_Status ensureInitialised() {
        if (!initialised) {
            SANE_Int version = 0;
            initStatus = sane_init(&version, nullptr);
            initialised = true;
        }
        return initStatus;
    }
};

SaneDocumentScanner::SaneDocumentScanner(QObject* parent)
    : DocumentScanner(parent), _shared(std::make_shared<Shared>()) {}

SaneDocumentScanner::~SaneDocumentScanner() {
    cancel();
    _worker.stop([shared = _shared] {
        if (shared->initialised && shared->initStatus == SANE_STATUS_GOOD) sane_exit();
    });
}

void SaneDocumentScanner::requestDevices() {
    _worker.run(
        this,
        [shared = _shared]() -> Outcome<QList<framework::ScannerDevice>> {
            if (const SANE_Status s = shared->ensureInitialised(); s != SANE_STATUS_GOOD)
                return saneError(s);
            const SANE_Device** list = nullptr;
            const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
            if (status != SANE_STATUS_GOOD) return saneError(status);
            QList<framework::ScannerDevice> devices;
            for (int i = 0; list && list[i]; ++i) {
                devices.append({QString::fromUtf8(list[i]->name),
                                QString::fromUtf8(list[i]->vendor),
                                QString::fromUtf8(list[i]->model)});
            }
            return devices;
        },
        [this](Outcome<QList<framework::ScannerDevice>> outcome) {
            if (auto* devices = std::get_if<0>(&outcome)) {
                Q_EMIT devicesChanged(*devices);
            } else {
                qCWarning(lcScanner) << "scanner list failed:" << std::get<1>(outcome);
                Q_EMIT devicesFailed(std::get<1>(outcome));
            }
        });
}

void SaneDocumentScanner::scan(const QString& name) {
    if (_scanning) {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT scanFailed(QStringLiteral("扫描仪忙")); }, Qt::QueuedConnection);
        return;
    }
    _scanning = true;
    _worker.run(
        this,
        [shared = _shared, device = name.toUtf8()]() -> Outcome<QImage> {
            if (const SANE_Status s = shared->ensureInitialised(); s != SANE_STATUS_GOOD)
                return saneError(s);
            SANE_Handle handle = nullptr;
            SANE_Status status = sane_open(device.constData(), &handle);
            if (status != SANE_STATUS_GOOD) return saneError(status);
            {
                QMutexLocker locked(&shared->lock);
                shared->handle = handle;
            }
            Outcome<QImage> result = QString();
            status = sane_start(handle);
            SANE_Parameters parameters{};
            if (status == SANE_STATUS_GOOD) status = sane_get_parameters(handle, &parameters);
            QByteArray bytes;
            if (status == SANE_STATUS_GOOD) {
                SANE_Byte buffer[64 * 1024];
                SANE_Int length = 0;
                while ((status = sane_read(handle, buffer, sizeof buffer, &length)) ==
                       SANE_STATUS_GOOD) {
                    bytes.append(reinterpret_cast<const char*>(buffer), length);
                    if (bytes.size() > kMaxScanPixels * 6) {
                        status = SANE_STATUS_NO_MEM;
                        break;
                    }
                }
                if (status == SANE_STATUS_EOF) status = SANE_STATUS_GOOD;
            }
            if (status != SANE_STATUS_GOOD) {
                result = saneError(status);
            } else if (parameters.format != SANE_FRAME_GRAY &&
                       parameters.format != SANE_FRAME_RGB) {
                result = QStringLiteral("不支持的图像格式");
            } else {
                ScanFrameFormat format;
                format.kind = parameters.format == SANE_FRAME_RGB ? ScanFrameFormat::Kind::rgb
                                                                  : ScanFrameFormat::Kind::gray;
                format.bytesPerLine = parameters.bytes_per_line;
                format.pixelsPerLine = parameters.pixels_per_line;
                format.lines = parameters.lines;
                format.depth = parameters.depth;
                result = scanFrameToImage(format, bytes);
            }
            {
                QMutexLocker locked(&shared->lock);
                shared->handle = nullptr;
            }
            sane_cancel(handle);
            sane_close(handle);
            return result;
        },
        [this](Outcome<QImage> outcome) {
            _scanning = false;
            if (auto* image = std::get_if<0>(&outcome)) {
                Q_EMIT imageReady(*image);
            } else {
                qCWarning(lcScanner) << "scan failed:" << std::get<1>(outcome);
                Q_EMIT scanFailed(std::get<1>(outcome));
            }
        });
}

void SaneDocumentScanner::cancel() {
    QMutexLocker locked(&_shared->lock);
    if (_shared->handle) sane_cancel(_shared->handle);
}

}  // namespace plat
