#include "client/features/subject/media/subject_media_view.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "client/data/bluetooth/safe_path_component.h"
#include "client/features/common/expandable_text.h"
#include "client/features/common/global.h"
#include "client/features/common/paged_grid.h"
#include "client/features/subject/media/collect_cards.h"
#include "client/features/subject/media/image_preview_view.h"
#include "client/features/subject/media/subject_media_files.h"
#include "framework/config/application.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/audio/audio_play_queue.h"
#include "framework/widgets/audio/audio_player_widget.h"
#include "framework/widgets/image_utils.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/subject_api.h"

Q_LOGGING_CATEGORY(lcSubjectMedia, "client.subjectmedia")

namespace client {

namespace {

// The storage the subject files upload to, until a setting chooses "test".
const QString kUploadEnvironment = QStringLiteral("prod");

// The failure's text, empty when the task succeeded.
QCoro::Task<QString> failureOf(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

void showMediaInfo(const QString& text) {
    framework::fireAndForget(
        [](QString message) -> QCoro::Task<> { co_await Global::showInfo(message, {}); }(text),
        QStringLiteral("Media notice"));
}

// A picture label that opens the preview when tapped.
class PanelPicture : public QLabel {
public:
    PanelPicture(std::function<void()> onTap, QWidget* parent)
        : QLabel(parent), _onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("panelPicture"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && _onTap) _onTap();
    }

private:
    std::function<void()> _onTap;
};

}  // namespace

SubjectMediaView::SubjectMediaView(qint64 subjectId, bool kiosk,
                                   std::shared_ptr<models::SubjectApi> api, QWidget* parent)
    : QWidget(parent),
      _subjectId(subjectId),
      _kiosk(kiosk),
      _folder(subjectMediaFolder(subjectId)),
      _api(std::move(api)),
      _frames(new QStackedWidget(this)),
      _body(new QStackedWidget),
      _cards(new QWidget),
      _grid(new framework::MasonryGrid(400, 20, _cards)),
      _paginator(new framework::Paginator(framework::Paginator::Style::NumberedButtons)),
      _panel(new QWidget),
      _panelColumn(new QVBoxLayout(_panel)),
      _previewPage(new QWidget) {
    auto* main = new QWidget;
    auto* row = new QHBoxLayout(main);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    _body->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {}, _body));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_cards);
    _body->addWidget(scroll);
    left->addWidget(_body, 1);
    _paginator->setFixedHeight(48);
    _paginator->setVisible(false);
    left->addWidget(_paginator, 0, Qt::AlignHCenter);
    row->addLayout(left, 1);
    _panel->setFixedWidth(kPanelWidth);
    _panel->setVisible(false);
    row->addWidget(_panel);
    _frames->addWidget(main);

    auto* previewColumn = new QVBoxLayout(_previewPage);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("closePreview"));
    close->setText(QStringLiteral("✕"));
    connect(close, &QToolButton::clicked, this, &SubjectMediaView::closePreview);
    previewColumn->addWidget(close, 0, Qt::AlignRight);
    _frames->addWidget(_previewPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frames);
    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { queryCollectPage(index + 1); });
}

QList<QWidget*> SubjectMediaView::cards() const { return gridWidgets(_grid); }

void SubjectMediaView::queryCollectPage(qint64 page) {
    const quint64 request = ++_pageRequest;
    framework::bindTo(
        this, _api->queryCollectPage(page, _subjectId),
        [this, request](const framework::PageResult<models::SubjectCollect>& reply) {
            if (request != _pageRequest) return;  // an answer to an older request
            _page = reply;
            buildGrid();
        },
        QStringLiteral("Subject files"));
}

void SubjectMediaView::buildGrid() {
    showPagedGrid<models::SubjectCollect>(_page, _grid, _paginator, _body, [this](qsizetype i) {
        const models::SubjectCollect& file = (*_page->result)[i];
        const bool chosen = _selected && _selected->id == file.id;
        CollectCard* card = file.type == models::SubjectCollect::kRecording
                                ? static_cast<CollectCard*>(new CollectAudioCard(file, chosen))
                                : new CollectPicCard(file, chosen);
        connect(card, &CollectCard::tapped, this,
                [this](const models::SubjectCollect& f) { select(f); });
        return static_cast<QWidget*>(card);
    });
}

void SubjectMediaView::select(const models::SubjectCollect& file) {
    _selected = file;
    buildGrid();
    checkLocalFile(true);
}

void SubjectMediaView::checkLocalFile(bool offerDownload) {
    if (!_selected) return;
    _localFile = existingMediaFile(*_selected, _folder);
    if (_localFile && _selected->type == models::SubjectCollect::kRecording) {
        framework::AudioPlayQueue::instance().setSourceDeviceFile(*_localFile);
    }
    buildPanel();
    const bool hasPath = _selected->path && !_selected->path->isEmpty();
    if (_localFile || !hasPath || !offerDownload) return;
    const qint64 fileId = _selected->id;
    framework::bindTo(
        this,
        Global::showConfirm(QStringLiteral("文件不存在"), {}, {}, QStringLiteral("开始下载"),
                            framework::DialogType::warning),
        [this, fileId](std::optional<bool> start) {
            if (start && *start) download(fileId);
        },
        QStringLiteral("Missing file"));
}

void SubjectMediaView::buildPanel() {
    while (QLayoutItem* item = _panelColumn->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    _remark = nullptr;
    _panel->setVisible(_selected.has_value());
    if (!_selected) return;
    if (!_localFile) {
        auto* download = new QPushButton(QStringLiteral("立即下载"));
        download->setObjectName(QStringLiteral("download"));
        connect(download, &QPushButton::clicked, this, &SubjectMediaView::downloadSelected);
        _panelColumn->addWidget(download);
    } else if (_selected->type == models::SubjectCollect::kPicture) {
        auto* picture = new PanelPicture([this] { openPreview(); }, _panel);
        picture->setFixedWidth(kPanelWidth);
        picture->setText(QStringLiteral("加载中"));
        _panelColumn->addWidget(picture);
        auto* watcher = new QFutureWatcher<QImage>(picture);
        connect(watcher, &QFutureWatcher<QImage>::finished, picture, [this, picture, watcher] {
            const QImage image = watcher->result();
            if (image.isNull()) {
                picture->setText(QStringLiteral("图片无法显示"));
            } else {
                picture->setPixmap(QPixmap::fromImage(image));
            }
            Q_EMIT pictureShown();
        });
        watcher->setFuture(QtConcurrent::run(
            [file = *_localFile] { return framework::decodeScaledPicture(file, kPanelWidth); }));
    } else {
        _panelColumn->addWidget(new framework::AudioPlayerWidget);
        auto* name = new QLabel(_selected->name);
        name->setTextFormat(Qt::PlainText);
        name->setStyleSheet(QStringLiteral("font-weight: bold;"));
        _panelColumn->addWidget(name);
        if (_selected->content && !_selected->content->isEmpty()) {
            _panelColumn->addWidget(new ExpandableText(*_selected->content, 10));
        }
    }
    if (!_kiosk) {
        _remark = new QLineEdit(_selected->remark.value_or(QString()));
        _remark->setObjectName(QStringLiteral("remark"));
        _remark->setPlaceholderText(QStringLiteral("请输入备注：诊断、会诊医师"));
        _panelColumn->addWidget(_remark);
        auto* actions = new QHBoxLayout;
        auto* hide = new QPushButton(QStringLiteral("删除"));
        hide->setObjectName(QStringLiteral("hideFile"));
        hide->setStyleSheet(QStringLiteral("color: red;"));
        connect(hide, &QPushButton::clicked, this, &SubjectMediaView::hideSelected);
        auto* save = new QPushButton(QStringLiteral("修改备注"));
        save->setObjectName(QStringLiteral("saveRemark"));
        connect(save, &QPushButton::clicked, this, &SubjectMediaView::updateRemark);
        actions->addWidget(hide);
        actions->addStretch(1);
        actions->addWidget(save);
        auto* holder = new QWidget;
        holder->setLayout(actions);
        _panelColumn->addWidget(holder);
    }
    _panelColumn->addStretch(1);
}

void SubjectMediaView::downloadSelected() {
    if (_selected) download(_selected->id);
}

void SubjectMediaView::download(qint64 fileId) {
    if (!_selected || _selected->id != fileId) return;
    if (!makeUserOnlyFolder(_folder)) {
        showMediaInfo(QStringLiteral("无法创建文件夹"));
        return;
    }
    const QString target = mediaDownloadPath(*_selected, _folder);
    qCDebug(lcSubjectMedia) << "Download of file" << fileId;
    framework::bindTo(
        this,
        failureOf(_api->downloadSubjectCollect(fileId, target,
                                               [fileId](qint64 received, qint64 total) {
                                                   qCDebug(lcSubjectMedia)
                                                       << "File" << fileId << received << "of"
                                                       << total;
                                               })),
        [this, fileId](const QString& failure) {
            if (failure.isEmpty()) {
                showMediaInfo(QStringLiteral("下载成功"));
                // The panel follows what is on disk now.
                if (_selected && _selected->id == fileId) checkLocalFile(false);
                return;
            }
            framework::bindTo(
                this,
                Global::showConfirm(failure, {}, {}, QStringLiteral("重新下载"),
                                    framework::DialogType::warning),
                [this, fileId](std::optional<bool> again) {
                    if (again && *again) download(fileId);
                },
                QStringLiteral("Download retry"));
        },
        QStringLiteral("Download file"));
}

void SubjectMediaView::updateRemark() {
    if (!_selected || !_remark) return;
    framework::bindTo(
        this, _api->updateCollectRemark(_selected->id, _remark->text()),
        [this](const models::SubjectCollect& updated) {
            if (_page && _page->result) {
                for (models::SubjectCollect& f : *_page->result) {
                    if (f.id == updated.id) f.remark = updated.remark;
                }
            }
            if (_selected && _selected->id == updated.id) _selected->remark = updated.remark;
            buildGrid();
            Global::showSnackBar(QStringLiteral("修改成功"));
        },
        QStringLiteral("File remark"));
}

void SubjectMediaView::hideSelected() {
    if (!_selected) return;
    const qint64 fileId = _selected->id;
    framework::bindTo(
        this,
        Global::showConfirm(QStringLiteral("确定删除吗？"), {}, {}, QStringLiteral("确定"),
                            framework::DialogType::warning),
        [this, fileId](std::optional<bool> confirmed) {
            if (!confirmed || !*confirmed) return;
            framework::bindTo(
                this, _api->hideSubjectCollect(fileId),
                [this, fileId](const models::SubjectCollect&) {
                    Global::showSnackBar(QStringLiteral("删除成功"));
                    // A hidden file leaves the grid at once.
                    if (_page && _page->result) {
                        _page->result->removeIf(
                            [fileId](const models::SubjectCollect& f) { return f.id == fileId; });
                    }
                    if (_selected && _selected->id == fileId) {
                        _selected.reset();
                        _localFile.reset();
                    }
                    buildGrid();
                    buildPanel();
                },
                QStringLiteral("Hide file"));
        },
        QStringLiteral("Hide confirmation"));
}

void SubjectMediaView::openPreview() {
    if (!_localFile) return;
    delete _preview;
    _preview = new ImagePreviewView(*_localFile);
    _previewPage->layout()->addWidget(_preview);
    _frames->setCurrentWidget(_previewPage);
}

void SubjectMediaView::closePreview() {
    _frames->setCurrentIndex(0);
    delete _preview;
    _preview = nullptr;
}

void SubjectMediaView::takePicture() {
    framework::bindTo(
        this, framework::pickImage(framework::ImageSource::gallery, this),
        [this](const QString& picked) {
            if (picked.isEmpty()) return;
            try {
                if (!makeUserOnlyFolder(_folder)) {
                    throw std::runtime_error("cannot create the subject's folder");
                }
                uploadPicture(framework::saveImageToGallery(picked, _folder));
            } catch (const std::exception& e) {
                framework::Application::toast(QString::fromUtf8(e.what()));
            }
        },
        QStringLiteral("Pick picture"));
}

void SubjectMediaView::uploadPicture(const QString& path) {
    if (!QFileInfo::exists(path)) {
        showMediaInfo(QStringLiteral("文件不存在"));
        return;
    }
    qCDebug(lcSubjectMedia) << "Picture upload for subject" << _subjectId;
    framework::bindTo(
        this,
        failureOf([](std::shared_ptr<models::SubjectApi> api, qint64 subject,
                     QString file) -> QCoro::Task<> {
            co_await api->uploadSubjectPicture(kUploadEnvironment, subject, file, {});
        }(_api, _subjectId, path)),
        [this, path](const QString& failure) {
            if (failure.isEmpty()) {
                queryCollectPage(1);
                showMediaInfo(QStringLiteral("上传成功"));
                return;
            }
            framework::bindTo(
                this,
                Global::showConfirm(failure, {}, {}, QStringLiteral("重新上传"),
                                    framework::DialogType::warning),
                [this, path](std::optional<bool> again) {
                    if (again && *again) uploadPicture(path);
                },
                QStringLiteral("Picture upload retry"));
        },
        QStringLiteral("Picture upload"));
}

void SubjectMediaView::selectFile() {
    auto* dialog =
        new QFileDialog(this, QString(), QString(), QStringLiteral("录音 (*.opus *.mp3)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, &SubjectMediaView::uploadRecording);
    dialog->open();
}

QString SubjectMediaView::uploadStatus() const {
    if (!_uploading) return {};
    if (_uploadProgress > 99) return QStringLiteral("解析中");
    return QStringLiteral("上传中: %1%").arg(_uploadProgress);
}

void SubjectMediaView::uploadRecording(const QString& path) {
    if (_uploading) return;
    if (!QFileInfo::exists(path)) {
        showMediaInfo(QStringLiteral("录音文件不存在"));
        return;
    }
    _uploading = true;
    _uploadProgress = 0;  // a new upload starts from nothing
    Q_EMIT uploadStatusChanged(uploadStatus());
    QPointer<SubjectMediaView> self(this);
    framework::bindTo(
        this,
        [](std::shared_ptr<models::SubjectApi> api, qint64 subject, QString file,
           framework::ProgressCallback progress)
            -> QCoro::Task<std::optional<framework::FileUploadResp>> {
            try {
                co_return co_await api->uploadSubjectAudio(kUploadEnvironment, subject, file,
                                                           std::move(progress));
            } catch (const std::exception& e) {
                qCDebug(lcSubjectMedia) << "Recording upload failed:" << e.what();
                co_return std::nullopt;
            }
        }(_api, _subjectId, path,
            [self](qint64 sent, qint64 total) {
                if (!self || total <= 0) return;
                self->_uploadProgress = int(sent * 100 / total);
                Q_EMIT self->uploadStatusChanged(self->uploadStatus());
            }),
        [this](const std::optional<framework::FileUploadResp>& reply) {
            _uploading = false;
            _uploadProgress = reply ? 100 : _uploadProgress;
            Q_EMIT uploadStatusChanged(uploadStatus());
            if (!reply) {
                framework::bindTo(
                    this,
                    Global::showConfirm(QStringLiteral("录音数据解析失败"), {}, {},
                                        QStringLiteral("重新上传"), framework::DialogType::warning),
                    [this](std::optional<bool> again) {
                        if (again && *again) selectFile();
                    },
                    QStringLiteral("Recording upload retry"));
                return;
            }
            if (reply->recordId > 0 || reply->resId > 0) {
                queryCollectPage(1);
                showMediaInfo(QStringLiteral("文件已上传"));
                return;
            }
            framework::fireAndForget(
                [](QString text) -> QCoro::Task<> {
                    co_await Global::showInfo(text, {}, framework::DialogType::warning);
                }(QStringLiteral("文件内容解析失败: ") + reply->text),
                QStringLiteral("Recording not parsed"));
        },
        QStringLiteral("Recording upload"));
}

}  // namespace client
