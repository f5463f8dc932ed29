#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

#include "framework/data/sqlite/local_biosignal.h"

class QTabWidget;

namespace framework {
class AuthStore;
class LocalBiosignalProvider;
}  // namespace framework

namespace client {

class BiosignalScreen;
class LocalScreen;

// A session folder a scan of the Downloads folder found: <Downloads>/<subject>/<session>.
struct FoundSessionFolder {
    QString path;         // canonical
    QString subjectName;  // the subject folder's name
    QString sessionName;
};

// The session folders two levels below `downloads` that hold a "session.json": no link is
// followed, and only canonical paths under `downloads` count. Any thread.
QList<FoundSessionFolder> findSessionFolders(const QString& downloads);

// The rows the scan registers for folders without one: data id and twin id from the first two
// "_"-parts of the subject folder's name (both integers, else the folder is skipped, logged),
// the code from the third part (empty without one), title the session folder's name, status 1,
// `merchant`, dated `now`.
QList<framework::LocalBiosignal> rowsForFolders(const QList<FoundSessionFolder>& folders,
                                                const QString& merchant, qint64 now);

// The page "本地缓存数据": the session list ("监测") and the local recordings ("录音") as tabs,
// and "扫描本地", which registers the session folders of the Downloads folder that have no row
// yet, all in one transaction (the lists show them when next refreshed). The folders are
// listed on a worker; the table is read and written on the UI thread.
class SubjectCached : public QWidget {
    Q_OBJECT
public:
    SubjectCached(QWidget* biosignalList, QWidget* localList,
                  std::shared_ptr<framework::LocalBiosignalProvider> provider,
                  std::shared_ptr<framework::AuthStore> authStore, QString downloads,
                  QWidget* parent = nullptr);

    QTabWidget* tabs() const { return _tabs; }
    // "扫描本地": the number of rows registered. Touches nothing of the page after its wait.
    QCoro::Task<int> scanFolder();

private:
    std::shared_ptr<framework::LocalBiosignalProvider> _provider;
    std::shared_ptr<framework::AuthStore> _authStore;
    QString _downloads;
    QTabWidget* _tabs = nullptr;
};

}  // namespace client
