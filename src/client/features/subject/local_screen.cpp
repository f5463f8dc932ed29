#include "client/features/subject/local_screen.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/data/bluetooth/biosignal_logging.h"
#include "client/features/common/global.h"
#include "client/features/subject/biosignal_screen.h"
#include "client/features/subject/info_dialog.h"
#include "client/features/subject/upload_failure_text.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/text_colour.h"
#include "framework/utils/str_format.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "models/api/subject_api.h"

namespace client {

namespace {

constexpr qint64 kAudio = 2;
constexpr qint64 kPicture = 7;

// The answer of an upload, or the text of its failure.
struct UploadOutcome {
    std::optional<framework::FileUploadResp> answer;
    QString error;
};

QCoro::Task<UploadOutcome> uploadFile(std::shared_ptr<models::SubjectApi> api, bool audio,
                                      qint64 dataId, QString path) {
    const QString environment =
        framework::Config::isDev ? QStringLiteral("test") : QStringLiteral("prod");
    try {
        // One await per statement: g++ 12 mishandles awaits inside a conditional expression.
        framework::FileUploadResp answer;
        if (audio) {
            answer = co_await api->uploadSubjectAudio(environment, dataId, path, {});
        } else {
            answer = co_await api->uploadSubjectPicture(environment, dataId, path, {});
        }
        co_return UploadOutcome{answer, {}};
    } catch (...) {
        co_return UploadOutcome{
            std::nullopt,
            uploadFailureText(
                std::current_exception(),
                audio ? QStringLiteral("录音文件不存在") : QStringLiteral("文件不存在"),
                audio ? QStringLiteral("录音文件上传失败") : QString())};
    }
}

// One recording or picture card, made once and filled again for each row its place shows.
class LocalCard : public framework::CommonContainer {
public:
    explicit LocalCard(LocalScreen& screen) : CommonContainer(new QWidget, 0) {
        QWidget* body = child();
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        auto* head = new QHBoxLayout();
        _icon = new QLabel(body);
        _title = new QLabel(body);
        _title->setObjectName(QStringLiteral("cardTitle"));
        _upload = new QPushButton(QStringLiteral("未上传"), body);
        _upload->setFlat(true);
        QPalette red = _upload->palette();
        red.setColor(QPalette::ButtonText, Qt::red);
        _upload->setPalette(red);
        QObject::connect(_upload, &QPushButton::clicked, body,
                         [this, &screen] { screen.showPopup(_row); });
        _status = new QLabel(body);
        _status->setObjectName(QStringLiteral("statusTag"));
        head->addWidget(_icon);
        head->addWidget(_title, 1);
        head->addWidget(_upload);
        head->addWidget(_status);
        column->addLayout(head);
        _details = new QLabel(body);
        _details->setObjectName(QStringLiteral("cardDetails"));
        framework::setTextColour(_details, Qt::gray);
        QFont font = _details->font();
        font.setPixelSize(12);
        _details->setFont(font);
        column->addWidget(_details);
    }

    void bind(const framework::LocalRes& row) {
        _row = row;
        // Drawn once and never freed: a pixmap must not outlive the application object.
        static const auto* kVoice = new QPixmap(
            framework::kitIconPixmap(QStringLiteral("voice"), QColor(0x43, 0x8A, 0xFF), 35));
        static const auto* kImage = new QPixmap(
            framework::kitIconPixmap(QStringLiteral("image"), QColor(0x43, 0x8A, 0xFF), 35));
        _icon->setPixmap(row.type == kAudio ? *kVoice : *kImage);
        _title->setText(row.title.value_or(QString()).isEmpty() ? QStringLiteral("本地录音")
                                                                : *row.title);
        const bool waiting = row.status == 1;
        _upload->setVisible(waiting);
        _status->setVisible(!waiting);
        _status->setText(BiosignalScreen::statusLabel(row.status));
        const QString duration = row.type == kAudio
                                     ? framework::StrFormat::formatSeconds(row.stat.value_or(0))
                                     : QString();
        _details->setText(QStringLiteral("SID: %1").arg(row.objectId.value_or(-1)) + u' ' +
                          duration + u' ' + framework::StrFormat::formatSize(row.size.value_or(0)) +
                          u' ' +
                          QDateTime::fromMSecsSinceEpoch(row.date.value_or(0))
                              .toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    }

private:
    framework::LocalRes _row;
    QLabel* _icon;
    QLabel* _title;
    QPushButton* _upload;
    QLabel* _status;
    QLabel* _details;
};

}  // namespace

LocalScreen::LocalScreen(bool showAppBar, std::shared_ptr<framework::LocalResProvider> provider,
                         std::shared_ptr<models::SubjectApi> subjectApi, QWidget* parent)
    : LocalRowsScreen(
          showAppBar, QStringLiteral("本地缓存"), 90, [this] { return new LocalCard(*this); },
          [this](QWidget* card, int index) { static_cast<LocalCard*>(card)->bind(_rows[index]); },
          parent),
      _provider(std::move(provider)),
      _api(std::move(subjectApi)) {
    refreshList();
}

void LocalScreen::refreshList() {
    _rows = _provider->listAll();
    showRows(int(_rows.size()));
}

void LocalScreen::showPopup(const framework::LocalRes& row) {
    if (row.status.value_or(0) != 1) return;
    askReUpload([this, row] { reUpload(row); }, QStringLiteral("local re-upload question"));
}

void LocalScreen::reUpload(const framework::LocalRes& row) {
    if (row.type == kAudio) upload(row, true);
    if (row.type == kPicture) upload(row, false);
}

void LocalScreen::upload(framework::LocalRes row, bool audio) {
    const QString path = row.path.value_or(QString());
    if (row.objectId.value_or(-1) <= 0 || path.isEmpty()) {
        showInfoDialog(
            (audio ? QStringLiteral("录音数据错误, path=") : QStringLiteral("数据错误, path=")) +
                path,
            framework::DialogType::warning);
        return;
    }
    const auto failed = [this, row, audio](const QString& message) {
        framework::bindTo(
            this,
            Global::showConfirm(message, {}, {}, QStringLiteral("重新上传"),
                                framework::DialogType::warning),
            [this, row, audio](std::optional<bool> again) {
                if (again == true) upload(row, audio);
            },
            QStringLiteral("local upload retry"));
        Q_EMIT uploadFinished(false);
    };
    if (!QFileInfo::exists(path)) {
        failed(audio ? QStringLiteral("录音文件不存在") : QStringLiteral("文件不存在"));
        return;
    }
    framework::bindTo(
        this, uploadFile(_api, audio, row.dataId.value_or(-1), path),
        [this, row, audio, failed](UploadOutcome outcome) {
            if (!outcome.answer) {
                qCWarning(lcBiosignal) << "上传失败" << row.id.value_or(-1) << outcome.error;
                failed(outcome.error);
                return;
            }
            const framework::FileUploadResp& answer = *outcome.answer;
            const qint64 objectId = row.objectId.value_or(-1);
            if (audio) {
                // The row of this upload, by its own ids.
                _provider->updateStatusByDataId(row.dataId.value_or(-1), objectId,
                                                int(answer.status));
                if (answer.recordId > 0 || answer.resId > 0) {
                    refreshList();
                    showInfoDialog(QStringLiteral("数据已上传"));
                } else {
                    showInfoDialog(QStringLiteral("录音文件上传失败: ") + answer.text,
                                   framework::DialogType::warning);
                }
            } else {
                _provider->updateStatusByDate(row.date.value_or(0), objectId, int(answer.status));
                showInfoDialog(QStringLiteral("上传成功"));
            }
            Q_EMIT uploadFinished(true);
        },
        QStringLiteral("local upload"));
}

}  // namespace client
