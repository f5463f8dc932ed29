#include "chat/widgets/card/matrix/matrix_ocr_flow.h"

#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/sub_widgets/card_content_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_image_upload.h"
#include "chat/widgets/card/sub_widgets/scanned_form_store.h"
#include "framework/config/application.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/input_type.h"

namespace chat {

namespace {

constexpr int kPreviewHeight = 150;
constexpr int kDialogWidth = 300;

// The picture cropped to fill width × 150, read at about that size.
QPixmap ocrPreview(const QString& path, int width) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > width * 2)
        reader.setScaledSize(
            size.scaled(width * 2, kPreviewHeight * 2, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    if (image.isNull()) return {};
    const QImage filled = image.scaled(width, kPreviewHeight, Qt::KeepAspectRatioByExpanding,
                                       Qt::SmoothTransformation);
    return QPixmap::fromImage(filled.copy((filled.width() - width) / 2,
                                          (filled.height() - kPreviewHeight) / 2, width,
                                          kPreviewHeight));
}

// Compresses and sends the image; false when it could not be compressed. Touches no flow, so
// it may outlive the one that started it.
QCoro::Task<bool> uploadMatrixImage(std::shared_ptr<ChatMgr> chatMgr, QString path) {
    if (!chatMgr) co_return false;
    // Named, not temporaries of the co_await expressions: g++ 12 can destroy those twice.
    QCoro::Task<QString> compressing = card_image::compressImage(path, 0);
    const QString base64 = co_await std::move(compressing);
    if (base64.isEmpty()) co_return false;
    QCoro::Task<> streaming = card_image::sendStreamFrames(chatMgr, base64);
    co_await std::move(streaming);
    QCoro::Task<> stopping =
        chatMgr->userAction(QStringLiteral("upload_stop"), QString(), card_image::stopFrame(), -1);
    co_await std::move(stopping);
    co_return true;
}

}  // namespace

MatrixOcrFlow::MatrixOcrFlow(std::shared_ptr<ChatMgr> chatMgr,
                             std::shared_ptr<framework::DocumentScanner> scanner,
                             std::shared_ptr<framework::FilePicker> picker, QObject* parent)
    : QObject(parent),
      _chatMgr(std::move(chatMgr)),
      _picker(std::move(picker)),
      _scan(DocumentScanFlow::Variant::ocr, std::move(scanner)) {
    connect(&_scan, &DocumentScanFlow::scanStarted, this, [this] { _imageFile.clear(); });
    connect(&_scan, &DocumentScanFlow::imageScanned, this, [this](const QString& path) {
        _imageFile = path;
        _mediaType = framework::InputType::toMediaType(path);
        redraw();
    });
    connect(&_scan, &DocumentScanFlow::redrawRequested, this, &MatrixOcrFlow::redraw);
}

MatrixOcrFlow::~MatrixOcrFlow() { dispose(); }

QCoro::Task<> MatrixOcrFlow::showOcrOptions(QWidget* context, std::function<void()> onStart,
                                            std::function<void()> onAbort) {
    if (_dialog) co_return;
    _context = context;
    _onStart = std::move(onStart);
    _onAbort = std::move(onAbort);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* preview = new QLabel;
    preview->setObjectName(QStringLiteral("ocrPreview"));
    preview->setFixedHeight(kPreviewHeight);
    preview->setStyleSheet(QStringLiteral("border-radius:8px;"));
    column->addWidget(preview);
    _preview = preview;
    const QColor white(Qt::white);
    column->addWidget(new CardContentActionBar(
        {{QStringLiteral("相册"), framework::kitIcon(QStringLiteral("image_search"), white, 20),
          [this] { pickImage(); }},
         {QStringLiteral("扫描"), framework::kitIcon(QStringLiteral("document_scanner"), white, 20),
          [this] { scanImage(); }},
         {QStringLiteral("OCR识别"), framework::kitIcon(QStringLiteral("auto_awesome"), white, 20),
          [this] { recognise(); }}},
        84));
    content->setMaximumWidth(kDialogWidth);

    auto* title = new QLabel(QStringLiteral("OCR识别选项"));
    QFont font = title->font();
    font.setPixelSize(18);
    font.setBold(true);
    title->setFont(font);
    QPointer<framework::CommonAlertDialog> dialog =
        new framework::CommonAlertDialog(content, {}, title, context ? context->window() : nullptr);
    dialog->setBarrierDismissible(true);
    _dialog = dialog;
    redraw();
    framework::endWith(context, dialog, [dialog] { dialog->pop(); });
    dialog->open();
    const bool finished = co_await framework::signalOrGone(dialog.data(), &QDialog::finished);
    if (finished) dialog->deleteLater();
    // `this` may be gone: only the dialog is touched after the wait.
}

void MatrixOcrFlow::redraw() {
    if (!_preview) return;
    const QPixmap pixmap = _imageFile.isEmpty() ? QPixmap() : ocrPreview(_imageFile, kDialogWidth);
    _preview->setPixmap(pixmap);
    _preview->setVisible(!pixmap.isNull());
}

void MatrixOcrFlow::pickImage() {
    if (!_picker) return;
    framework::bindTo(
        this,
        _picker->pickOpenFile(_dialog ? static_cast<QWidget*>(_dialog.data()) : _context.data(),
                              QStringLiteral("选择图片"), card_image::imageFileFilter()),
        [this](std::optional<QString> path) {
            if (!path) return;
            _imageFile = *path;
            _mediaType = framework::InputType::toMediaType(*path);
            redraw();
        },
        QStringLiteral("OCR image pick"));
}

void MatrixOcrFlow::scanImage() { _scan.start(_context); }

void MatrixOcrFlow::recognise() {
    closeOptions();
    if (_imageFile.isEmpty()) {
        framework::Application::toast(QStringLiteral("请先选择图片"));
        return;
    }
    _mediaType = framework::InputType::toMediaType(_imageFile);
    if (_onStart) _onStart();
    const QString path = _imageFile;
    framework::bindTo(
        this, uploadMatrixImage(_chatMgr, path),
        [this, path, onAbort = _onAbort](bool sent) { afterUpload(path, sent, onAbort); },
        QStringLiteral("OCR upload"));
}

void MatrixOcrFlow::afterUpload(const QString& path, bool sent,
                                const std::function<void()>& onAbort) {
    if (!sent) {
        framework::Application::toast(QStringLiteral("请先选择图片"));
        if (onAbort) onAbort();
        return;
    }
    // A scanned form is not kept once the server has it.
    if (path == _scan.scannedFile()) {
        _scan.forgetImage();
        if (_imageFile == path) _imageFile.clear();
    }
    Q_EMIT uploaded();
}

void MatrixOcrFlow::closeOptions() {
    if (auto* dialog = _dialog.data()) {
        _dialog = nullptr;
        dialog->pop();
    }
}

void MatrixOcrFlow::dispose() {
    _scan.dispose();
    closeOptions();
}

}  // namespace chat
