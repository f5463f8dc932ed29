#include "hardware/screen/oss_file_browser.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/errors.h"
#include "framework/data/network/xml_to_json.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/linear_progress_bar.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/stores/auth_store.h"
#include "framework/utils/str_format.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"
#include "hardware/hardware_logging.h"
#include "models/api/device_api.h"

namespace hardware {

namespace {

constexpr int kListedKeys = 500;
constexpr int kFolderKeys = 1000;
constexpr qint64 kFileBytes = qint64(1) << 30;
constexpr qint64 kCredentialMarginMs = 60'000;

}  // namespace

// The listing as list rows: key, revision (changes with the row's selection) and one kind.
class OssItemModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= items.size()) return {};
        const OSSItem& item = items[index.row()];
        switch (role) {
            case framework::VirtualListView::KeyRole:
                return item.key;
            case framework::VirtualListView::RevisionRole:
                return quint64(selected.contains(item.key) ? 1 : 0);
            case framework::VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }
    void reset(QList<OSSItem> list, QStringList selection) {
        beginResetModel();
        items = std::move(list);
        selected = std::move(selection);
        endResetModel();
    }
    void select(QStringList selection) {
        selected = std::move(selection);
        if (!items.isEmpty()) Q_EMIT dataChanged(index(0), index(int(items.size()) - 1));
    }

    QList<OSSItem> items;
    QStringList selected;
};

namespace {

// One row: check box, folder or file icon, name with the size under it, and a forward arrow
// (folders) or the time of the last change (files); a hairline under it.
class OssRow : public QWidget {
public:
    OssRow(std::function<void(int)> onTap, std::function<void(int)> onCheck, QWidget* parent)
        : QWidget(parent), _onTap(std::move(onTap)), _onCheck(std::move(onCheck)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(10);
        _check = new QCheckBox(this);
        _check->setObjectName(QStringLiteral("ossRowCheck"));
        connect(_check, &QCheckBox::clicked, this, [this] { _onCheck(_row); });
        _icon = new QLabel(this);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        _name = new QLabel(this);
        _name->setTextFormat(Qt::PlainText);
        QFont nameFont = _name->font();
        nameFont.setPixelSize(16);
        nameFont.setWeight(QFont::Medium);
        _name->setFont(nameFont);
        _size = new QLabel(this);
        _size->setTextFormat(Qt::PlainText);
        texts->addWidget(_name);
        texts->addWidget(_size);
        _trailing = new QLabel(this);
        _trailing->setTextFormat(Qt::PlainText);
        QFont trailingFont = _trailing->font();
        trailingFont.setPixelSize(14);
        _trailing->setFont(trailingFont);
        row->addWidget(_check);
        row->addWidget(_icon);
        row->addLayout(texts, 1);
        row->addWidget(_trailing);
        setCursor(Qt::PointingHandCursor);
    }

    void bind(int row, const OSSItem& item, bool selected) {
        _row = row;
        _check->setChecked(selected);
        const bool folder = item.type == OSSItemType::folder;
        _icon->setPixmap(framework::kitIconPixmap(
            folder ? QStringLiteral("folder") : QStringLiteral("insert_drive_file"),
            framework::AppColors::mainColor(), 16, devicePixelRatioF()));
        _name->setText(item.name);
        _size->setVisible(item.size.has_value());
        _size->setText(item.size ? framework::formatBytes(*item.size) : QString());
        if (folder) {
            _trailing->setText({});
            _trailing->setPixmap(framework::kitIconPixmap(QStringLiteral("arrow_forward"),
                                                          Qt::darkGray, 16, devicePixelRatioF()));
        } else {
            _trailing->setPixmap({});
            _trailing->setText(item.lastModified.value_or(QString()));
        }
    }
    void unbind() { _row = -1; }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            _onTap(_row);
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    std::function<void(int)> _onTap;
    std::function<void(int)> _onCheck;
    int _row = -1;
    QCheckBox* _check;
    QLabel* _icon;
    QLabel* _name;
    QLabel* _size;
    QLabel* _trailing;
};

}  // namespace

class OssRowDelegate : public framework::VirtualListDelegate {
public:
    OssRowDelegate(const OssItemModel& model, std::function<void(int)> onTap,
                   std::function<void(int)> onCheck)
        : _model(model), _onTap(std::move(onTap)), _onCheck(std::move(onCheck)) {}

    QWidget* createWidget(int, QWidget* parent) override {
        return new OssRow(_onTap, _onCheck, parent);
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        const OSSItem& item = _model.items[index.row()];
        static_cast<OssRow*>(widget)->bind(index.row(), item, _model.selected.contains(item.key));
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        static_cast<OssRow*>(widget)->unbind();
    }
    int estimateHeight(const QModelIndex&, int) const override { return 58; }

private:
    const OssItemModel& _model;
    std::function<void(int)> _onTap;
    std::function<void(int)> _onCheck;
};

OssFileBrowser::OssFileBrowser(const framework::AuthStore& auth,
                               std::shared_ptr<models::DeviceApi> api,
                               std::shared_ptr<framework::FilePicker> picker, ClientFactory clients,
                               QWidget* parent)
    : QWidget(parent),
      _picker(std::move(picker)),
      _clients(clients ? std::move(clients)
                       : ClientFactory(&framework::ObjectStorageClient::fromDeployment)),
      _session{std::move(api), std::make_shared<framework::AliyunOssCredentials>(), nullptr},
      _model(std::make_unique<OssItemModel>()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(12);

    auto* bar = new QHBoxLayout;
    _title = new QLabel(this);
    _title->setTextFormat(Qt::PlainText);
    QFont titleFont = _title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::DemiBold);
    _title->setFont(titleFont);
    bar->addWidget(_title, 1);
    const auto iconButton = [this](const QString& icon, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setIcon(framework::kitIcon(icon, Qt::black, 24));
        b->setIconSize({24, 24});
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    _home = iconButton(QStringLiteral("home"), QStringLiteral("根目录"));
    _back = iconButton(QStringLiteral("keyboard_return"), QStringLiteral("上一级"));
    _download = iconButton(QStringLiteral("download"), QStringLiteral("下载选中项"));
    _selectAllButton = new QPushButton(this);
    _selectAllButton->setFlat(true);
    bar->addWidget(_home);
    bar->addSpacing(20);
    bar->addWidget(_back);
    bar->addSpacing(20);
    bar->addWidget(_download);
    bar->addWidget(_selectAllButton);
    bar->addSpacing(10);
    column->addLayout(bar);

    connect(_home, &QToolButton::clicked, this, [this] { listDir(_rootPrefix); });
    connect(_back, &QToolButton::clicked, this,
            [this] { listDir(parentOssPrefix(_currentPrefix)); });
    connect(_download, &QToolButton::clicked, this, [this] { _downloadSelected(); });
    connect(_selectAllButton, &QPushButton::clicked, this, [this] { _selectAll(); });

    _body = new QStackedWidget(this);
    _body->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {}, _body));
    auto* listColumn = new QWidget;
    auto* listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    _progress = new framework::LinearProgressBar(3, framework::AppColors::mainColor(),
                                                 QColor(0xE8, 0xEE, 0xF8), listColumn);
    _list = new framework::VirtualListView(listColumn);
    _list->setFrameShape(QFrame::NoFrame);
    _delegate = std::make_unique<OssRowDelegate>(
        *_model, [this](int row) { onRowTapped(row); },
        [this](int row) {
            if (row >= 0 && row < _items.size()) _toggleSelection(_items[row].key);
        });
    _list->setDelegate(_delegate.get());
    _list->setModel(_model.get());
    listLayout->addWidget(_progress);
    listLayout->addWidget(_list, 1);
    framework::CommonContainerOptions box;
    box.noBorder = true;
    box.padding = 0;
    _body->addWidget(new framework::CommonContainer(listColumn, 0, box, _body));
    column->addWidget(_body, 1);

    initState(auth);
    rebuild();
}

OssFileBrowser::~OssFileBrowser() {
    // The list asks its model and delegate to the end; both go after it.
    delete _list;
}

QWidget* OssFileBrowser::rowWidget(const QString& key) const { return _list->liveWidget(key); }

void OssFileBrowser::initState(const framework::AuthStore& auth) {
    _rootPrefix = auth.merchant() + u'/';
    authInit();
}

void OssFileBrowser::authInit() {
    framework::bindTo(
        this, _session.api->getOssToken(),
        [this](std::optional<framework::AliyunOssCredentials> credentials) {
            if (!credentials) {
                qCDebug(lcHardwareOss).noquote() << QStringLiteral("获取阿里云token失败");
                return;
            }
            *_session.credentials = std::move(*credentials);
            const auto held = _session.credentials;
            _session.aliOssClient = std::make_shared<framework::ObjectStorageClient>(
                _clients([held] { return *held; }));
            listDir(_rootPrefix);
        },
        QStringLiteral("object store credentials"));
}

void OssFileBrowser::listDir(const QString& prefix) {
    setSelection({});
    rebuild();
    framework::bindTo(
        this, listItems(_session, prefix),
        [this, prefix](QList<OSSItem> items) {
            _currentPrefix = prefix;
            _items = std::move(items);
            _model->reset(_items, _selection);
            rebuild();
            Q_EMIT listed();
        },
        QStringLiteral("object store listing of ") + prefix);
}

QCoro::Task<QList<OSSItem>> OssFileBrowser::listItems(Session session, QString prefix) {
    auto fresh = freshCredentials(session);
    co_await std::move(fresh);
    auto listing = clientOf(session).listXml(prefix, QStringLiteral("/"), kListedKeys);
    const framework::Json document = framework::xmlToJson(co_await std::move(listing));
    if (document.contains("ListBucketResult") && document["ListBucketResult"].is_object() &&
        document["ListBucketResult"].value("IsTruncated", "") == "true") {
        qCDebug(lcHardwareOss).noquote()
            << "the listing of" << prefix << "shows its first" << kListedKeys << "entries only";
    }
    co_return readOssItems(document, prefix);
}

void OssFileBrowser::onRowTapped(int row) {
    if (row < 0 || row >= _items.size()) return;
    const OSSItem& item = _items[row];
    if (item.type == OSSItemType::folder) {
        listDir(item.key);
    } else {
        _toggleSelection(item.key);
    }
}

void OssFileBrowser::_toggleSelection(const QString& key) {
    QStringList selection = _selection;
    if (!selection.removeOne(key)) selection.append(key);
    setSelection(std::move(selection));
    rebuild();
}

void OssFileBrowser::_selectAll() {
    QStringList selection;
    if (_selection.size() != _items.size()) {
        for (const OSSItem& item : _items) selection.append(item.key);
    }
    setSelection(std::move(selection));
    rebuild();
}

void OssFileBrowser::setSelection(QStringList selection) {
    _selection = std::move(selection);
    _model->select(_selection);
}

void OssFileBrowser::_downloadSelected() {
    if (_selection.isEmpty() || !_session.aliOssClient) return;
    QList<OSSItem> chosen;
    for (const QString& key : _selection) {
        const auto it = std::find_if(_items.begin(), _items.end(),
                                     [&key](const OSSItem& item) { return item.key == key; });
        chosen.append(it == _items.end() ? OSSItem{} : *it);
    }
    framework::bindTo(
        this, _picker->pickFolder(this, QStringLiteral("选择保存目录"), {}),
        [this, chosen](std::optional<QString> folder) {
            if (!folder) return;
            _downloading = true;
            _progress->setPercent(0);
            rebuild();
            const int total = int(chosen.size());
            QPointer<framework::LinearProgressBar> progress = _progress;
            framework::bindTo(
                this,
                downloadItems(_session, chosen, _currentPrefix, *folder,
                              [progress, total](int done) {
                                  if (progress) progress->setPercent(double(done) / total);
                              }),
                [this] {
                    _downloading = false;
                    setSelection({});
                    rebuild();
                    Q_EMIT downloadEnded();
                },
                QStringLiteral("object store download"));
        },
        QStringLiteral("choosing the download folder"));
}

QCoro::Task<> OssFileBrowser::downloadItems(Session session, QList<OSSItem> chosen, QString prefix,
                                            QString folder,
                                            std::function<void(int done)> progress) {
    int count = 0;
    int done = 0;
    const auto refused = std::make_shared<QStringList>();
    try {
        for (const OSSItem& item : chosen) {
            progress(done++);
            if (item.key.isEmpty()) continue;
            QString target;
            try {
                target = ossObjectPath(folder, item.key, prefix);
            } catch (const RefusedObjectKey& e) {
                refused->append(e.key());
                continue;
            }
            if (item.type == OSSItemType::file) {
                auto file = _downloadFile(session, item.key, target);
                co_await std::move(file);
            } else {
                auto below = _downloadFolder(session, item.key, target, refused);
                co_await std::move(below);
            }
            ++count;
        }
        progress(done);
        QString text =
            QStringLiteral("下载完成: ") + QString::number(count) + QStringLiteral(" 个项目");
        if (!refused->isEmpty()) {
            const QStringList named = refused->mid(0, 3);
            text += QStringLiteral("，跳过 ") + QString::number(refused->size()) +
                    QStringLiteral(" 个不能保存到所选目录的对象: ") +
                    named.join(QStringLiteral("、")) +
                    (refused->size() > named.size() ? QStringLiteral("…") : QString());
        }
        framework::Application::toast(text);
    } catch (const std::exception& e) {
        qCDebug(lcHardwareOss).noquote() << QStringLiteral("Download error: ") << e.what();
        framework::Application::toast(QStringLiteral("下载失败: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> OssFileBrowser::_downloadFolder(Session session, QString prefix, QString localFolder,
                                              std::shared_ptr<QStringList> refused) {
    try {
        if (!QDir().mkpath(localFolder)) {
            throw framework::StateError(QStringLiteral("无法创建目录: ") + localFolder);
        }
        QString marker;
        do {
            auto fresh = freshCredentials(session);
            co_await std::move(fresh);
            auto page = clientOf(session).listXml(prefix, {}, kFolderKeys, marker);
            const framework::Json listing = framework::xmlToJson(co_await std::move(page));
            const QStringList keys = readOssObjectKeys(listing, prefix);
            const framework::Json& result = listing["ListBucketResult"];
            const bool more = result.value("IsTruncated", "") == "true";
            marker =
                more
                    ? framework::json::utf8Text(result.value(
                          "NextMarker", keys.isEmpty() ? std::string() : keys.last().toStdString()))
                    : QString();
            for (const QString& key : keys) {
                QString target;
                try {
                    target = ossObjectPath(localFolder, key, prefix);
                } catch (const RefusedObjectKey& e) {
                    refused->append(e.key());
                    continue;
                }
                if (key.endsWith(u'/') || key.endsWith(u'\\')) {
                    QDir().mkpath(target);  // a folder's own placeholder
                    continue;
                }
                auto file = _downloadFile(session, key, target);
                co_await std::move(file);
            }
        } while (!marker.isEmpty());
    } catch (const std::exception& e) {
        qCDebug(lcHardwareOss).noquote()
            << QStringLiteral("Failed to download folder ") + prefix + QStringLiteral(": ")
            << e.what();
        throw;
    }
}

QCoro::Task<> OssFileBrowser::_downloadFile(Session session, QString key, QString localPath) {
    try {
        const QString folder = QFileInfo(localPath).absolutePath();
        if (!QDir().mkpath(folder)) {
            throw framework::StateError(QStringLiteral("无法创建目录: ") + folder);
        }
        auto fresh = freshCredentials(session);
        co_await std::move(fresh);
        auto get = clientOf(session).get(key, localPath, kFileBytes);
        co_await std::move(get);
    } catch (const std::exception& e) {
        qCDebug(lcHardwareOss).noquote()
            << QStringLiteral("Failed to download file ") + key + QStringLiteral(": ") << e.what();
        throw;
    }
}

QCoro::Task<> OssFileBrowser::freshCredentials(Session session) {
    const QDateTime expires =
        QDateTime::fromString(session.credentials->expiration, Qt::ISODateWithMs);
    if (!expires.isValid() ||
        expires.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch() > kCredentialMarginMs) {
        co_return;
    }
    auto request = session.api->getOssToken();
    std::optional<framework::AliyunOssCredentials> fresh = co_await std::move(request);
    if (fresh) *session.credentials = std::move(*fresh);
}

framework::ObjectStorageClient& OssFileBrowser::clientOf(const Session& session) {
    if (!session.aliOssClient) {
        throw framework::StateError(QStringLiteral("对象存储尚未连接"));
    }
    return *session.aliOssClient;
}

void OssFileBrowser::rebuild() {
    const bool none = _selection.isEmpty();
    _title->setText(none ? QStringLiteral("文件浏览 ") + _currentPrefix
                         : QStringLiteral("已选择 ") + QString::number(_selection.size()) +
                               QStringLiteral(" 项"));
    const bool atRoot = _currentPrefix == _rootPrefix;
    _home->setVisible(none && !atRoot);
    _back->setVisible(none && !atRoot);
    const bool connected = _session.aliOssClient != nullptr;
    _home->setEnabled(connected);
    _back->setEnabled(connected);
    _download->setVisible(!none);
    _download->setEnabled(connected && !_downloading);
    _selectAllButton->setVisible(!none);
    _selectAllButton->setText(_selection.size() == _items.size() ? QStringLiteral("取消全选")
                                                                 : QStringLiteral("全选"));
    _progress->setVisible(_downloading);
    _body->setCurrentIndex(_items.isEmpty() ? 0 : 1);
}

}  // namespace hardware
