#include "client/features/subject/biosignal_screen.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "client/data/bluetooth/biosignal_logging.h"
#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/stores/project_store.h"
#include "client/features/common/global.h"
#include "client/features/subject/info_dialog.h"
#include "framework/config/application.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/router.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/text_colour.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "models/report/user_report.h"

namespace client {

namespace {

const QColor kIconColor(0x43, 0x8A, 0xFF);

QLabel* greyText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    label->setWordWrap(true);
    return label;
}

// A grey detail line; its colour is given once, when the card is made.
QLabel* detailText(QWidget* parent) {
    auto* label = new QLabel(parent);
    framework::setTextColour(label, Qt::gray);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// One session card, made once and filled again for each row its place in the grid shows.
class BiosignalCard : public framework::CommonContainer {
public:
    explicit BiosignalCard(BiosignalScreen& screen) : CommonContainer(new QWidget, 0) {
        QWidget* body = child();
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* head = new QHBoxLayout();
        auto* icon = new QLabel(body);
        // Drawn once and never freed: a pixmap must not outlive the application object.
        static const auto* kIcon =
            new QPixmap(framework::kitIconPixmap(QStringLiteral("science"), kIconColor, 35));
        icon->setPixmap(*kIcon);
        _title = new QLabel(body);
        _title->setObjectName(QStringLiteral("cardTitle"));
        _tag = new QLabel;
        _tag->setObjectName(QStringLiteral("statusTag"));
        QFont tagFont = _tag->font();
        tagFont.setPixelSize(12);
        _tag->setFont(tagFont);
        head->addWidget(icon);
        head->addWidget(_title, 1);
        head->addWidget(new framework::TagContainer(_tag, {}, body));
        column->addLayout(head);
        _ids = detailText(body);
        _date = detailText(body);
        _path = detailText(body);
        column->addWidget(_ids);
        column->addWidget(_date);
        column->addWidget(_path);
        auto* actions = new QHBoxLayout();
        const auto action = [&](const QString& text, const QString& iconName, auto handler) {
            auto* button =
                new QPushButton(framework::kitIcon(iconName, kIconColor, 18), text, body);
            button->setFlat(true);
            QObject::connect(button, &QPushButton::clicked, body, handler);
            actions->addWidget(button);
        };
        action(QStringLiteral("上传"), QStringLiteral("arrow_upward"),
               [this, &screen] { screen.showPopup(_row); });
        action(QStringLiteral("文件"), QStringLiteral("folder"),
               [this, &screen] { screen.showFiles(_row); });
        action(QStringLiteral("报告"), QStringLiteral("summarize"),
               [this, &screen] { screen.openReport(_row); });
        action(QStringLiteral("导出"), QStringLiteral("download"),
               [] { framework::Application::toast(QStringLiteral("导出功能开发中...")); });
        column->addLayout(actions);
    }

    void bind(const framework::LocalBiosignal& row) {
        _row = row;
        _title->setText(row.title.value_or(QString()).isEmpty() ? QStringLiteral("本地监测数据")
                                                                : *row.title);
        _tag->setText(BiosignalScreen::statusLabel(row.status));
        framework::setTextColour(_tag, BiosignalScreen::statusColor(row.status));
        _ids->setText(QStringLiteral("UID: %1/DID: %2 %3")
                          .arg(row.twinId.value_or(-1))
                          .arg(row.dataId.value_or(-1))
                          .arg(row.code.value_or(QString())));
        _date->setText(QStringLiteral("记录时间：") + row.dateStr());
        _path->setText(QStringLiteral("本地路径：") + (row.path.value_or(QString()).isEmpty()
                                                           ? QStringLiteral("未知路径")
                                                           : QDir::toNativeSeparators(*row.path)));
    }

private:
    framework::LocalBiosignal _row;
    QLabel* _title;
    QLabel* _tag;
    QLabel* _ids;
    QLabel* _date;
    QLabel* _path;
};

}  // namespace

QString BiosignalScreen::statusLabel(std::optional<qint64> status) {
    switch (status.value_or(0)) {
        case 1:
            return QStringLiteral("未上传");
        case 2:
            return QStringLiteral("处理中");
        case 3:
            return QStringLiteral("已提交");
        case 4:
            return QStringLiteral("已上传");
        case 5:
            return QStringLiteral("不合格");
        default:
            return QStringLiteral("未知");
    }
}

QColor BiosignalScreen::statusColor(std::optional<qint64> status) {
    switch (status.value_or(0)) {
        case 1:
            return Qt::gray;
        case 2:
            return QColor(0xFF, 0x98, 0x00);
        case 3:
            return Qt::blue;
        case 4:
            return QColor(0x4C, 0xAF, 0x50);
        case 5:
            return Qt::red;
        default:
            return Qt::black;
    }
}

models::UserReport BiosignalScreen::reportOf(const framework::LocalBiosignal& row) {
    models::PsyReportData data;
    data.localPath = row.path.value_or(QString());
    data.cloudPath = QString();
    models::UserReport report;
    report.contents = QString::fromStdString(data.toJson().dump());
    report.createTime = row.date.value_or(0);
    report.id = row.id.value_or(-1);
    report.text = QStringLiteral("Biosignal-本地数据");
    report.img = QString();
    report.flowType = -1;
    report.jsonId = -1;
    report.userId = -1;
    return report;
}

QString BiosignalScreen::cloudFolderOf(const QString& path) {
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    return clean.section(u'/', -2, -2) + u'\\' + clean.section(u'/', -1);
}

BiosignalScreen::BiosignalScreen(bool showAppBar, bool inCache, BiosignalScreenServices services,
                                 QWidget* parent)
    : LocalRowsScreen(
          showAppBar, QStringLiteral("Biosignal-本地数据"), 190,
          [this] { return new BiosignalCard(*this); },
          [this](QWidget* card, int index) {
              static_cast<BiosignalCard*>(card)->bind(_rows[index]);
          },
          parent),
      _inCache(inCache),
      _services(std::move(services)) {
    refreshList();
}

void BiosignalScreen::refreshList() {
    _rows = _services.provider ? _services.provider->listAll() : QList<framework::LocalBiosignal>();
    showRows(int(_rows.size()));
}

void BiosignalScreen::showPopup(const framework::LocalBiosignal& row) {
    askReUpload([this, row] { reUpload(row); }, QStringLiteral("re-upload question"));
}

void BiosignalScreen::reUpload(const framework::LocalBiosignal& row) {
    const qint64 twinId = row.twinId.value_or(-1);
    const QString path = row.path.value_or(QString());
    if (twinId <= 0) {
        showInfoDialog(QStringLiteral("不支持该数据上传, dataId=") + QString::number(twinId),
                       framework::DialogType::warning);
        return;
    }
    if (path.isEmpty()) {
        showInfoDialog(QStringLiteral("数据错误, dataId=%1, path=%2").arg(twinId).arg(path),
                       framework::DialogType::warning);
        return;
    }
    const QString merchant = _services.authStore ? _services.authStore->merchant() : QString();
    if (merchant.isEmpty() ||
        (!row.merchant.value_or(QString()).isEmpty() && *row.merchant != merchant)) {
        // Another tenant's recording stays out of this tenant's storage.
        qCWarning(lcBiosignal) << "会话属于其他租户, 不上传" << row.id.value_or(-1);
        showInfoDialog(QStringLiteral("上传失败"), framework::DialogType::error);
        Q_EMIT uploadFinished(false);
        return;
    }
    const qint64 projectId = _services.projectStore ? _services.projectStore->projectId() : 0;
    framework::bindTo(
        this, _services.biosignal->uploadData2Oss(path, cloudFolderOf(path), merchant, projectId),
        [this, uuid = row.uuid.value_or(QString())](bool uploaded) {
            if (uploaded) {
                _services.provider->updateStatusByUuid(uuid, 4);
                refreshList();
                showInfoDialog(QStringLiteral("上传成功"));
            } else {
                showInfoDialog(QStringLiteral("上传失败"), framework::DialogType::error);
            }
            Q_EMIT uploadFinished(uploaded);
        },
        QStringLiteral("session upload"));
}

void BiosignalScreen::showFiles(const framework::LocalBiosignal& row) {
    const QString path = row.path.value_or(QString());
    if (path.isEmpty()) {
        framework::Application::toast(QStringLiteral("文件路径错误"));
        return;
    }
    const QDir dir(QDir::fromNativeSeparators(path));
    if (!dir.exists()) {
        framework::bindTo(
            this,
            framework::showConfirmDel(
                this, QStringLiteral("文件夹无法读取: ") + QDir::toNativeSeparators(path), {},
                QStringLiteral("删除")),
            [this, row](std::optional<bool> answer) {
                if (answer == true) deleteRow(row);
            },
            QStringLiteral("file list delete"));
        return;
    }
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    if (entries.isEmpty()) {
        framework::Application::toast(QStringLiteral("文件不存在"));
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("fileList"));
    scroll->setFixedSize(500, 400);
    scroll->setWidgetResizable(true);
    auto* listBox = new QWidget;
    auto* column = new QVBoxLayout(listBox);
    for (const QFileInfo& entry : entries) {
        auto* line = new QHBoxLayout();
        auto* icon = new QLabel(listBox);
        icon->setPixmap(framework::kitIconPixmap(QStringLiteral("folder"), Qt::gray, 24));
        auto* text = new QVBoxLayout();
        auto* name = new QLabel(entry.fileName(), listBox);
        name->setObjectName(QStringLiteral("fileName"));
        text->addWidget(name);
        text->addWidget(greyText(
            entry.isFile()
                ? QString::number(double(entry.size()) / 1024, 'f', 2) + QStringLiteral(" KB")
                : QStringLiteral("文件夹"),
            listBox));
        line->addWidget(icon);
        line->addLayout(text, 1);
        column->addLayout(line);
    }
    column->addStretch(1);
    scroll->setWidget(listBox);
    framework::fireAndForget(
        [](QWidget* child, QWidget* context) -> QCoro::Task<> {
            co_await framework::showCustomAlertDialog(child, context, QStringLiteral("文件列表"));
        }(scroll, this),
        QStringLiteral("file list"));
}

void BiosignalScreen::openReport(const framework::LocalBiosignal& row) {
    const QString target = QStringLiteral("/subject/cached/psyReportReview");
    const QVariant extra = QVariant::fromValue(reportOf(row));
    framework::Router* router = framework::Router::of(this);
    if (!router) return;
    if (_inCache) {
        router->go(target, extra);
    } else {
        framework::fireAndForget(
            [](framework::Router* r, QString to, QVariant data) -> QCoro::Task<> {
                co_await r->push(to, data);
            }(router, target, extra),
            QStringLiteral("open the report"));
    }
}

void BiosignalScreen::deleteRow(const framework::LocalBiosignal& row) {
    _services.provider->deleteById(row.id.value_or(-1));
    refreshList();
}

}  // namespace client
