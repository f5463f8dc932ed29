#include "client/features/subject/collect_uploading.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "models/api/subject_api.h"

namespace client {

CollectUploading::CollectUploading(qint64 collectId, int progress, std::function<void()> onFinish,
                                   std::shared_ptr<models::SubjectApi> subjectApi, QWidget* parent)
    : QWidget(parent),
      _collectId(collectId),
      _progress(progress),
      _onFinish(std::move(onFinish)),
      _api(std::move(subjectApi)) {
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    _progressText = new QLabel(this);
    _progressText->setObjectName(QStringLiteral("uploadProgress"));
    _progressText->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    column->addWidget(_progressText, 0, Qt::AlignHCenter);
    _remark = new QLineEdit(this);
    _remark->setFixedWidth(260);
    _remark->setPlaceholderText(QStringLiteral("请输入备注：诊断、会诊医师"));
    _remark->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid grey; }"));
    column->addWidget(_remark, 0, Qt::AlignHCenter);
    _finish = new QPushButton(QStringLiteral("完成"), this);
    connect(_finish, &QPushButton::clicked, this, &CollectUploading::finish);
    column->addWidget(_finish, 0, Qt::AlignHCenter);
    _back = new QPushButton(QStringLiteral("返回"), this);
    connect(_back, &QPushButton::clicked, this, [this] {
        if (_onFinish) _onFinish();
    });
    column->addWidget(_back, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setState(collectId, progress);
}

void CollectUploading::setState(qint64 collectId, int progress) {
    _collectId = collectId;
    _progress = progress;
    const bool done = progress >= 100;
    _progressText->setText(done ? QStringLiteral("已上传")
                                : QStringLiteral("正在上传...%1%").arg(progress));
    _remark->setVisible(done && collectId > 0);
    _finish->setVisible(done && collectId > 0);
    _back->setVisible(done && collectId <= 0);
}

void CollectUploading::finish() {
    if (_api) {
        // The API client reports a refusal; the panel closes either way.
        framework::fireAndForget(
            [](std::shared_ptr<models::SubjectApi> api, qint64 id, QString text) -> QCoro::Task<> {
                co_await api->updateCollectRemark(id, std::move(text));
            }(_api, _collectId, _remark->text()),
            QStringLiteral("collect remark"));
    }
    if (_onFinish) _onFinish();
}

}  // namespace client
