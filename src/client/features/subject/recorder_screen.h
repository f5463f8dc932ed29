#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/models/upload/file_upload_resp.h"
#include "framework/widgets/audio/audio_record.h"
#include "framework/widgets/image_utils.h"
#include "models/research/subject_collect.h"

class QStackedWidget;
class QVBoxLayout;

namespace framework {
class LocalResProvider;
}
namespace models {
class SubjectApi;
}

namespace client {

class CollectUploading;
class ResearchStore;

// What the recorder uses.
struct RecorderScreenServices {
    std::shared_ptr<framework::LocalResProvider> provider;
    std::shared_ptr<models::SubjectApi> subjectApi;
    std::shared_ptr<ResearchStore> researchStore;
    framework::AudioRecord::RecorderFactory recorder = framework::createAudioRecorderBackend;
};

// "录音": records a voice recording, or takes a picture ("相册"), for the research store's
// current subject; registers it as a subject file, keeps a local row of it (status 1), uploads
// it with the upload panel in place of the recorder and, for a recording, offers the transfer
// to text. The recordings of this visit are listed newest first beside the recorder; a
// placeholder stands at the top from the recording's start until a give-up or a failed upload
// removes it. A failed upload asks "重新上传"; "取消" returns to the recorder. Without a current
// subject the actions end without effect. UI thread.
class RecorderScreen : public QWidget {
    Q_OBJECT
public:
    explicit RecorderScreen(RecorderScreenServices services, QWidget* parent = nullptr);

    // "test" with the configuration's development flag, else "prod".
    static QString uploadEnvironment();

    // The recorder's callbacks.
    void onRecordStart(const QString& fileName);
    void clearValidCurrentCollect();
    void createSubjectAudio(const QString& path, int seconds);
    // "相册": a picture picked from `source`, copied into the documents folder and registered.
    void takePicture(framework::ImageSource source);
    // The picked picture's path (after the pick).
    void registerPicture(const QString& picked);

    const QList<models::SubjectCollect>& collects() const { return _collects; }
    bool isUploading() const { return _uploading; }
    int progress() const { return _progress; }
    const std::optional<framework::FileUploadResp>& lastReply() const { return _lastReply; }
    framework::AudioRecord* recorder() const { return _recorder; }
    CollectUploading* uploadPanel() const { return _panel; }

Q_SIGNALS:
    // An upload or a transfer ended and its dialog is open; true when it was answered.
    void uploadFinished(bool answered);
    void transferFinished(qint64 status);

private:
    void startUpload(qint64 id, const QString& path);
    void uploadPicture(qint64 id, const QString& path);
    void upload(qint64 id, const QString& path, bool audio);
    void onUploadReply(const framework::FileUploadResp& reply, bool audio);
    void transfer(qint64 id);
    void createLocalRes(qint64 subjectId, qint64 recordId, const QString& path,
                        const QString& fileName, qint64 type);
    void updateLocalResStatusByCollectId(qint64 resId, qint64 status);
    void setUploading(bool uploading);
    void setProgress(int progress);
    void rebuildList();
    std::optional<qint64> subjectId() const;

    RecorderScreenServices _services;
    QList<models::SubjectCollect> _collects;
    std::optional<models::SubjectCollect> _current;
    std::optional<framework::FileUploadResp> _lastReply;
    bool _uploading = false;
    int _progress = 0;

    QVBoxLayout* _list;
    QWidget* _emptyNotice;
    QStackedWidget* _right;
    framework::AudioRecord* _recorder;
    CollectUploading* _panel = nullptr;
};

}  // namespace client
