#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "chat/widgets/card/sub_widgets/document_scan_flow.h"

class QLabel;

namespace framework {
class FilePicker;
}  // namespace framework

namespace chat {

class ChatMgr;

// The matrix card's recognition of a paper form: the "OCR识别选项" dialog to pick or scan one
// image and start the recognition, then the compressed image's upload ("upload_stream" pieces
// and one "upload_stop", all "image/jpeg"). The chosen image stays chosen between openings; a
// scanned page is removed once it was sent (and then no longer chosen) or when the flow goes.
// When compression fails after the recognition was started, `onAbort` ends the recognition at
// once. UI thread.
class MatrixOcrFlow : public QObject {
    Q_OBJECT
public:
    MatrixOcrFlow(std::shared_ptr<ChatMgr> chatMgr,
                  std::shared_ptr<framework::DocumentScanner> scanner,
                  std::shared_ptr<framework::FilePicker> picker, QObject* parent = nullptr);
    ~MatrixOcrFlow() override;

    // Opens the options dialog over the window of `context`; completes when it closes.
    // `onStart` is the card's recognition-start step; `onAbort` ends a started recognition.
    QCoro::Task<> showOcrOptions(QWidget* context, std::function<void()> onStart,
                                 std::function<void()> onAbort = {});
    void dispose();

    QString imageFile() const { return _imageFile; }
    QString mediaType() const { return _mediaType; }
    bool isBusy() const { return _scan.isBusy(); }
    DocumentScanFlow& scanFlow() { return _scan; }
    framework::CommonAlertDialog* optionsDialog() const { return _dialog; }

    // The options dialog's three actions.
    void pickImage();
    void scanImage();
    void recognise();

Q_SIGNALS:
    // The upload's last frame was handed on.
    void uploaded();

private:
    void afterUpload(const QString& path, bool sent, const std::function<void()>& onAbort);
    void redraw();
    void closeOptions();

    std::shared_ptr<ChatMgr> _chatMgr;
    std::shared_ptr<framework::FilePicker> _picker;
    DocumentScanFlow _scan;
    QString _imageFile;
    QString _mediaType = QStringLiteral("image/jpeg");
    QPointer<QWidget> _context;
    QPointer<framework::CommonAlertDialog> _dialog;
    QPointer<QLabel> _preview;
    std::function<void()> _onStart;
    std::function<void()> _onAbort;
};

}  // namespace chat
