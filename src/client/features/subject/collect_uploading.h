#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace models {
class SubjectApi;
}

namespace client {

// The progress and completion panel of a subject file upload: "正在上传..." with the percentage
// while `progress` is below 100, then "已上传" and, for a file record (`collectId` above 0), a
// remark field with "完成", which sends the remark without waiting for the answer and then
// calls `onFinish`; without a record, "返回", which calls `onFinish`. The owner feeds new values
// through setState(); the remark typed so far is kept. UI thread.
class CollectUploading : public QWidget {
    Q_OBJECT
public:
    CollectUploading(qint64 collectId, int progress, std::function<void()> onFinish,
                     std::shared_ptr<models::SubjectApi> subjectApi, QWidget* parent = nullptr);

    void setState(qint64 collectId, int progress);

    QLabel* progressLabel() const { return _progressText; }
    QLineEdit* remarkField() const { return _remark; }
    QPushButton* finishButton() const { return _finish; }
    QPushButton* backButton() const { return _back; }

private:
    void finish();

    qint64 _collectId;
    int _progress;
    std::function<void()> _onFinish;
    std::shared_ptr<models::SubjectApi> _api;
    QLabel* _progressText;
    QLineEdit* _remark;
    QPushButton* _finish;
    QPushButton* _back;
};

}  // namespace client
