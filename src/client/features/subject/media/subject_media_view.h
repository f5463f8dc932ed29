#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/models/page_result.h"
#include "models/research/subject_collect.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace framework {
class MasonryGrid;
class Paginator;
}  // namespace framework

namespace models {
class SubjectApi;
}

namespace client {

class ImagePreviewView;

// The media files of one subject ("多媒体文件"): 9 a page as picture and recording cards beside
// the panel of the chosen file, which offers "立即下载" until the file lies in the subject's
// folder (subjectMediaFolder), then shows the picture at 360 wide (a tap opens the full-page
// preview) or plays the recording with its recognised text. Outside the kiosk the panel also
// edits the remark ("修改备注") and hides the file. Page loads carry a number; only the newest
// is shown. Files are asked of `api`. UI thread.
class SubjectMediaView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 360;

    SubjectMediaView(qint64 subjectId, bool kiosk, std::shared_ptr<models::SubjectApi> api,
                     QWidget* parent = nullptr);

    // Loads a page (from 1) of the subject's files.
    void queryCollectPage(qint64 page);
    // Chooses a file and looks for its local copy.
    void select(const models::SubjectCollect& file);
    // Downloads the chosen file into the subject's folder.
    void downloadSelected();
    void updateRemark();
    // Asks, then hides the chosen file and takes it off the grid.
    void hideSelected();
    void openPreview();
    void closePreview();

    // "相册": a picture from the gallery, copied into the subject's folder and uploaded; page 1
    // and "上传成功" on success, the failure with "重新上传" otherwise. Shows no progress.
    void takePicture();
    void uploadPicture(const QString& path);
    // "文件": a recording ("*.opus *.mp3") uploaded with its progress (uploadStatus); on a
    // reply with a record page 1 and "文件已上传", without one "文件内容解析失败: " and its text;
    // a failure offers "重新上传", which opens the file dialog again.
    void selectFile();
    void uploadRecording(const QString& path);
    // "上传中: n%", "解析中" once above 99, or empty while no recording uploads.
    QString uploadStatus() const;

    bool hasPage() const { return _page.has_value(); }
    QList<QWidget*> cards() const;
    const std::optional<models::SubjectCollect>& selected() const { return _selected; }
    const std::optional<QString>& localFile() const { return _localFile; }
    QWidget* panel() const { return _panel; }
    QLineEdit* remarkField() const { return _remark; }
    ImagePreviewView* preview() const { return _preview; }

Q_SIGNALS:
    // The panel's picture was decoded.
    void pictureShown();
    void uploadStatusChanged(const QString& status);

private:
    void buildGrid();
    void checkLocalFile(bool offerDownload);
    void buildPanel();
    void download(qint64 fileId);

    qint64 _subjectId;
    bool _kiosk;
    QString _folder;
    std::shared_ptr<models::SubjectApi> _api;
    std::optional<framework::PageResult<models::SubjectCollect>> _page;
    std::optional<models::SubjectCollect> _selected;
    std::optional<QString> _localFile;
    quint64 _pageRequest = 0;
    bool _uploading = false;
    int _uploadProgress = 0;

    QStackedWidget* _frames;
    QStackedWidget* _body;
    QWidget* _cards;
    framework::MasonryGrid* _grid;
    framework::Paginator* _paginator;
    QWidget* _panel;
    QVBoxLayout* _panelColumn;
    QLineEdit* _remark = nullptr;
    QWidget* _previewPage;
    ImagePreviewView* _preview = nullptr;
};

}  // namespace client
