#pragma once

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/data/network/object_storage_client.h"
#include "hardware/screen/oss_item.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace framework {
class AuthStore;
class FilePicker;
class LinearProgressBar;
class VirtualListView;
}  // namespace framework

namespace models {
class DeviceApi;
}

namespace hardware {

class OssItemModel;
class OssRowDelegate;

// The tenant's folder of the cloud object store as folders and files: walking down and up,
// selecting rows and downloading a selection (files, and whole folders with everything below
// them, page after page) into a folder the user picks through the given
// framework::FilePicker (not null). It starts at "<merchant>/" once temporary credentials have come
// from DeviceApi::getOssToken (home, back and download wait for them); they are fetched again when
// they expire within 60 s and never logged. A listing shows at most 500 entries, folders first;
// a failed listing is logged and leaves the list as it was. Objects download one at a time,
// each streamed to its file (at most 1 GiB), nowhere but below the chosen folder: keys that
// would leave it are skipped and named in the result toast. A failed download stops the rest
// and is toasted; what was written stays. Every wait is bound to the screen. UI thread.
class OssFileBrowser : public QWidget {
    Q_OBJECT
public:
    using ClientFactory = std::function<framework::ObjectStorageClient(
        framework::ObjectStorageClient::CredentialGetter)>;

    // `clients` makes the store client over a credential getter; by default the deployment's.
    // The root folder is the signed-in account's merchant code, read here.
    OssFileBrowser(const framework::AuthStore& auth, std::shared_ptr<models::DeviceApi> api,
                   std::shared_ptr<framework::FilePicker> picker, ClientFactory clients = {},
                   QWidget* parent = nullptr);
    ~OssFileBrowser() override;

    const QString& rootPrefix() const { return _rootPrefix; }
    const QString& currentPrefix() const { return _currentPrefix; }
    const QList<OSSItem>& items() const { return _items; }
    const QStringList& selection() const { return _selection; }
    bool isDownloading() const { return _downloading; }

    QLabel* titleLabel() const { return _title; }
    QToolButton* homeButton() const { return _home; }
    QToolButton* backButton() const { return _back; }
    QToolButton* downloadButton() const { return _download; }
    QPushButton* selectAllButton() const { return _selectAllButton; }
    framework::VirtualListView* list() const { return _list; }
    // The row of a key while it is in the list's live window, else null.
    QWidget* rowWidget(const QString& key) const;

Q_SIGNALS:
    // After every listing applied, and after a selection's download ended.
    void listed();
    void downloadEnded();

private:
    // What the waiting work needs, copied into it, so that none of it touches the screen.
    struct Session {
        std::shared_ptr<models::DeviceApi> api;
        std::shared_ptr<framework::AliyunOssCredentials> credentials;
        std::shared_ptr<framework::ObjectStorageClient>
            aliOssClient;  // null until credentials came
    };

    void initState(const framework::AuthStore& auth);
    void authInit();
    void listDir(const QString& prefix);
    void _toggleSelection(const QString& key);
    void _selectAll();
    void _downloadSelected();
    // Downloads the chosen rows into `folder` and toasts the outcome; keys refused as local
    // paths are skipped and named in the toast.
    static QCoro::Task<> downloadItems(Session session, QList<OSSItem> chosen, QString prefix,
                                       QString folder, std::function<void(int done)> progress);
    static QCoro::Task<> _downloadFolder(Session session, QString prefix, QString localFolder,
                                         std::shared_ptr<QStringList> refused);
    static QCoro::Task<> _downloadFile(Session session, QString key, QString localPath);
    static QCoro::Task<QList<OSSItem>> listItems(Session session, QString prefix);
    // Fetches new credentials when the held ones expire within 60 s (kept when none come).
    static QCoro::Task<> freshCredentials(Session session);
    static framework::ObjectStorageClient& clientOf(const Session& session);

    void onRowTapped(int row);
    void rebuild();
    void setSelection(QStringList selection);

    std::shared_ptr<framework::FilePicker> _picker;
    ClientFactory _clients;
    Session _session;
    QString _rootPrefix;
    QString _currentPrefix = QStringLiteral("/");
    QList<OSSItem> _items;
    QStringList _selection;  // in the order the rows were selected
    bool _downloading = false;

    QLabel* _title;
    QToolButton* _home;
    QToolButton* _back;
    QToolButton* _download;
    QPushButton* _selectAllButton;
    QStackedWidget* _body;
    framework::LinearProgressBar* _progress;
    framework::VirtualListView* _list;
    std::unique_ptr<OssItemModel> _model;
    std::unique_ptr<OssRowDelegate> _delegate;
};

}  // namespace hardware
