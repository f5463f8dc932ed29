#include "client/features/subject/recorder_screen.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "client/data/bluetooth/biosignal_logging.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/common/subject_simply.h"
#include "client/features/subject/collect_uploading.h"
#include "client/features/subject/info_dialog.h"
#include "client/features/subject/upload_failure_text.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/sqlite/local_res.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/task_outcome.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "models/api/subject_api.h"

namespace client {

namespace {

const QColor kRecorderIconColor(0x43, 0x8A, 0xFF);

using framework::outcomeOf;
template <class T>
using Outcome = framework::TaskOutcome<T>;

}  // namespace

QString RecorderScreen::uploadEnvironment() {
    return framework::Config::isDev ? QStringLiteral("test") : QStringLiteral("prod");
}

RecorderScreen::RecorderScreen(RecorderScreenServices services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* album = new QToolButton;
    album->setObjectName(QStringLiteral("albumButton"));
    album->setIcon(framework::kitIcon(QStringLiteral("image"), kRecorderIconColor, 20));
    album->setText(QStringLiteral("相册"));
    album->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(album, &QToolButton::clicked, this,
            [this] { takePicture(framework::ImageSource::gallery); });
    auto* bar = new framework::PageAppBar(QStringLiteral("录音"), {album});
    bar->showBackWhenPoppable();
    column->addWidget(bar);

    auto* body = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->addWidget(new SubjectSimply(_services.researchStore, this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* listPanel = new QWidget;
    _list = new QVBoxLayout(listPanel);
    _list->setAlignment(Qt::AlignTop);
    scroll->setWidget(listPanel);
    auto* notice = new QLabel(QStringLiteral("暂无数据"), this);
    notice->setObjectName(QStringLiteral("emptyNotice"));
    notice->setAlignment(Qt::AlignCenter);
    _emptyNotice = notice;
    left->addWidget(_emptyNotice);
    left->addWidget(scroll, 1);
    body->addLayout(left, 1);

    _right = new QStackedWidget(this);
    _recorder = new framework::AudioRecord(
        {.onStart = [this](const QString& fileName) { onRecordStart(fileName); },
         .onGiveUp = [this] { clearValidCurrentCollect(); },
         .onStop = [this](const QString& path, int seconds) { createSubjectAudio(path, seconds); }},
        _services.recorder, _right);
    _right->addWidget(_recorder);
    body->addWidget(_right, 1);
    column->addLayout(body, 1);
    rebuildList();
}

std::optional<qint64> RecorderScreen::subjectId() const {
    if (!_services.researchStore || !_services.researchStore->userSubject()) return std::nullopt;
    return _services.researchStore->userSubject()->id;
}

void RecorderScreen::onRecordStart(const QString& fileName) {
    if (!subjectId()) return;
    const models::UserSubject& subject = *_services.researchStore->userSubject();
    _current = models::SubjectCollect::ins(subject.id, subject.researchId, fileName);
    _collects.prepend(*_current);
    rebuildList();
}

void RecorderScreen::clearValidCurrentCollect() {
    if (!_current) return;
    _collects.removeOne(*_current);
    _current.reset();
    rebuildList();
}

void RecorderScreen::createSubjectAudio(const QString& path, int seconds) {
    const std::optional<qint64> subject = subjectId();
    if (!subject) return;
    const QString fileName = framework::DioClient::uploadFileName(path);
    // A refused registration is reported by the API client; the placeholder stays.
    framework::bindTo(
        this, _services.subjectApi->createSubjectCollect(*subject, fileName, path, seconds),
        [this, path, fileName](const models::SubjectCollect& record) {
            createLocalRes(record.subjectId, record.id, path, fileName,
                           models::SubjectCollect::kRecording);
            startUpload(record.id, path);
        },
        QStringLiteral("recording registration"));
}

void RecorderScreen::takePicture(framework::ImageSource source) {
    framework::bindTo(
        this, framework::pickImage(source, this),
        [this](const QString& picked) {
            if (!picked.isEmpty()) registerPicture(picked);
        },
        QStringLiteral("picture pick"));
}

void RecorderScreen::registerPicture(const QString& picked) {
    const std::optional<qint64> subject = subjectId();
    if (!subject) return;
    QString copy;
    try {
        copy = framework::saveImageToGallery(picked);
    } catch (const std::exception& e) {
        framework::Application::toast(QString::fromUtf8(e.what()));
        return;
    }
    const QString fileName = framework::DioClient::uploadFileName(copy);
    framework::bindTo(
        this, _services.subjectApi->createSubjectCollect(*subject, fileName, copy, 0),
        [this, copy, fileName](const models::SubjectCollect& record) {
            createLocalRes(record.subjectId, record.id, copy, fileName,
                           models::SubjectCollect::kPicture);
            uploadPicture(record.id, copy);
        },
        QStringLiteral("picture registration"));
}

void RecorderScreen::startUpload(qint64 id, const QString& path) { upload(id, path, true); }

void RecorderScreen::uploadPicture(qint64 id, const QString& path) { upload(id, path, false); }

void RecorderScreen::upload(qint64 id, const QString& path, bool audio) {
    setUploading(true);
    QPointer<RecorderScreen> self(this);
    framework::ProgressCallback progress = [self](qint64 sent, qint64 total) {
        if (self && total > 0) self->setProgress(int(sent * 100 / total));
    };
    const QString environment = uploadEnvironment();
    QCoro::Task<framework::FileUploadResp> request =
        audio ? _services.subjectApi->uploadSubjectAudio(environment, id, path, progress)
              : _services.subjectApi->uploadSubjectPicture(environment, id, path, progress);
    framework::bindTo(
        this, outcomeOf(std::move(request)),
        [this, id, path, audio](const Outcome<framework::FileUploadResp>& outcome) {
            if (outcome.value) {
                onUploadReply(*outcome.value, audio);
                return;
            }
            qCWarning(lcBiosignal) << "文件上传失败" << id;
            const QString message =
                audio ? uploadFailureText(outcome.error, QStringLiteral("录音文件不存在"),
                                          QStringLiteral("录音文件上传失败"))
                      : uploadFailureText(outcome.error, QStringLiteral("文件不存在"), QString());
            framework::bindTo(
                this,
                Global::showConfirm(message, {}, {}, QStringLiteral("重新上传"),
                                    framework::DialogType::warning),
                [this, id, path, audio](std::optional<bool> again) {
                    if (again == true) {
                        upload(id, path, audio);
                        return;
                    }
                    // A picture keeps its record and local row for an upload from the list;
                    // a recording's placeholder goes.
                    if (audio) clearValidCurrentCollect();
                    setUploading(false);
                },
                QStringLiteral("upload retry"));
            Q_EMIT uploadFinished(false);
        },
        QStringLiteral("subject file upload"));
}

void RecorderScreen::onUploadReply(const framework::FileUploadResp& reply, bool audio) {
    _lastReply = reply;
    // Answered: the whole file went out, so the panel may offer its buttons.
    setProgress(100);
    if (!audio) {
        updateLocalResStatusByCollectId(reply.resId, reply.status);
        showInfoDialog(QStringLiteral("上传成功"));
        Q_EMIT uploadFinished(true);
        return;
    }
    if (reply.recordId <= 0 && reply.resId <= 0) {
        clearValidCurrentCollect();
        showInfoDialog(QStringLiteral("录音文件上传失败"), framework::DialogType::warning);
        Q_EMIT uploadFinished(true);
        return;
    }
    updateLocalResStatusByCollectId(reply.resId, reply.status);
    // The placeholder stays in the list for this visit; a later failure must not take it.
    _current.reset();
    const qint64 id = reply.resId > 0 ? reply.resId : reply.recordId;
    framework::bindTo(
        this,
        Global::showConfirm(QStringLiteral("音频文件已上传，是否开始转文本？"), {}, {},
                            QStringLiteral("开始转文本")),
        [this, id](std::optional<bool> start) {
            if (start == true) transfer(id);
        },
        QStringLiteral("transfer question"));
    Q_EMIT uploadFinished(true);
}

void RecorderScreen::transfer(qint64 id) {
    // A refused transfer is reported by the API client.
    framework::bindTo(
        this, _services.subjectApi->transferSubjectAudio(uploadEnvironment(), id),
        [this, id](const framework::FileUploadResp& reply) {
            if (reply.status == 2 || reply.status == 3) {
                updateLocalResStatusByCollectId(id, reply.status);
                showInfoDialog(reply.status == 2
                                   ? QStringLiteral("录音数据开始异步解析，请稍后查看")
                                   : QStringLiteral("录音数据解析完成"));
            } else {
                showInfoDialog(QStringLiteral("录音数据解析失败: ") + reply.text,
                               framework::DialogType::warning);
            }
            Q_EMIT transferFinished(reply.status);
        },
        QStringLiteral("recording transfer"));
}

void RecorderScreen::createLocalRes(qint64 subjectId, qint64 recordId, const QString& path,
                                    const QString& fileName, qint64 type) {
    framework::LocalRes row;
    row.objectId = subjectId;
    row.dataId = recordId;
    row.path = path;
    row.title = fileName.isEmpty() ? QStringLiteral("本地资源") : fileName;
    row.content = QString();
    row.type = type;
    row.stat = 0;
    row.size = 0;
    row.date = QDateTime::currentMSecsSinceEpoch();
    row.status = 1;
    _services.provider->insertItem(row);
    qCDebug(lcBiosignal) << "本地资源" << row.id.value_or(-1) << recordId;
}

void RecorderScreen::updateLocalResStatusByCollectId(qint64 resId, qint64 status) {
    const std::optional<qint64> subject = subjectId();
    if (!subject) return;
    _services.provider->updateStatusByDataId(resId, *subject, int(status));
}

void RecorderScreen::setUploading(bool uploading) {
    _uploading = uploading;
    _progress = 0;
    if (_panel) {
        _panel->hide();
        _panel->deleteLater();
        _panel = nullptr;
    }
    if (!uploading) {
        _right->setCurrentWidget(_recorder);
        return;
    }
    // A new upload answers for itself: the previous reply names another record.
    _lastReply.reset();
    _panel = new CollectUploading(
        -1, 0, [this] { setUploading(false); }, _services.subjectApi, _right);
    _right->addWidget(_panel);
    _right->setCurrentWidget(_panel);
}

void RecorderScreen::setProgress(int progress) {
    _progress = progress;
    if (_panel) _panel->setState(_lastReply ? _lastReply->resId : -1, progress);
}

void RecorderScreen::rebuildList() {
    while (QLayoutItem* item = _list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const models::SubjectCollect& c : _collects) {
        if (c.type != models::SubjectCollect::kRecording) continue;
        auto* entry = new QWidget;
        entry->setObjectName(QStringLiteral("collectEntry"));
        auto* row = new QHBoxLayout(entry);
        auto* icon = new QLabel(entry);
        icon->setPixmap(framework::kitIconPixmap(QStringLiteral("voice"), kRecorderIconColor, 24));
        auto* texts = new QVBoxLayout();
        auto* name = new QLabel(c.name, entry);
        name->setObjectName(QStringLiteral("collectName"));
        name->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto* time = new QLabel(c.createTimeStr(), entry);
        time->setStyleSheet(QStringLiteral("color: grey;"));
        texts->addWidget(name);
        texts->addWidget(time);
        row->addWidget(icon);
        row->addLayout(texts, 1);
        _list->addWidget(entry);
    }
    _emptyNotice->setVisible(_collects.isEmpty());
}

}  // namespace client
