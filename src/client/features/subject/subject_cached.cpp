#include "client/features/subject/subject_cached.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "client/data/bluetooth/biosignal_logging.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/page_app_bar.h"

namespace client {

QList<FoundSessionFolder> findSessionFolders(const QString& downloads) {
    QList<FoundSessionFolder> out;
    const QString base = QFileInfo(downloads).canonicalFilePath();
    if (base.isEmpty() || !QFileInfo(base).isDir()) return out;
    const auto folders = [](const QString& path) {
        return QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                        QDir::Name);
    };
    for (const QFileInfo& subject : folders(base)) {
        for (const QFileInfo& session : folders(subject.filePath())) {
            const QString canonical = session.canonicalFilePath();
            if (!canonical.startsWith(base + u'/')) continue;
            if (!QFileInfo(QDir(canonical).filePath(QStringLiteral("session.json"))).isFile()) {
                continue;
            }
            out.append({canonical, subject.fileName(), session.fileName()});
        }
    }
    return out;
}

QList<framework::LocalBiosignal> rowsForFolders(const QList<FoundSessionFolder>& folders,
                                                const QString& merchant, qint64 now) {
    QList<framework::LocalBiosignal> rows;
    for (const FoundSessionFolder& folder : folders) {
        const QStringList parts = folder.subjectName.split(u'_');
        bool dataOk = false;
        bool twinOk = false;
        const qint64 dataId = parts.value(0).toLongLong(&dataOk);
        const qint64 twinId = parts.value(1).toLongLong(&twinOk);
        if (parts.size() < 2 || !dataOk || !twinOk) {
            qCDebug(lcBiosignal) << "++++++++++++++++++ 目录名称不符合规范 " << folder.subjectName
                                 << ",跳过";
            continue;
        }
        framework::LocalBiosignal row;
        row.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        row.twinId = twinId;
        row.dataId = dataId;
        row.code = parts.size() > 2 ? parts[2] : QString();
        row.path = folder.path;
        row.title =
            folder.sessionName.isEmpty() ? QStringLiteral("本地监测数据") : folder.sessionName;
        row.merchant = merchant;
        row.date = now;
        row.status = 1;
        rows.append(row);
    }
    return rows;
}

SubjectCached::SubjectCached(QWidget* biosignalList, QWidget* localList,
                             std::shared_ptr<framework::LocalBiosignalProvider> provider,
                             std::shared_ptr<framework::AuthStore> authStore, QString downloads,
                             QWidget* parent)
    : QWidget(parent),
      _provider(std::move(provider)),
      _authStore(std::move(authStore)),
      _downloads(std::move(downloads)) {
    auto* scan =
        new QPushButton(framework::kitIcon(QStringLiteral("search"), QColor(0x0F, 0x17, 0x2A), 18),
                        QStringLiteral("扫描本地"));
    scan->setFlat(true);
    connect(scan, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(
            [](QCoro::Task<int> scanning) -> QCoro::Task<> {
                co_await std::move(scanning);
            }(scanFolder()),
            QStringLiteral("cached scan"));
    });
    auto* bar = new framework::PageAppBar(QStringLiteral("本地缓存数据"), {scan});
    bar->showBackWhenPoppable();
    _tabs = new QTabWidget(this);
    _tabs->addTab(biosignalList, QStringLiteral("监测"));
    _tabs->addTab(localList, QStringLiteral("录音"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addWidget(_tabs, 1);
}

QCoro::Task<int> SubjectCached::scanFolder() {
    const QString merchant = _authStore ? _authStore->merchant() : QString();
    const qint64 now = framework::Clock::now().toMSecsSinceEpoch();
    const QString downloads = _downloads;
    auto provider = _provider;
    QFuture<QList<FoundSessionFolder>> listing =
        QtConcurrent::run([downloads] { return findSessionFolders(downloads); });
    co_await qCoro(listing).waitForFinished();
    QList<FoundSessionFolder> fresh;
    for (const FoundSessionFolder& folder : listing.result()) {
        if (const auto row = provider->queryByPath(folder.path)) {
            qCDebug(lcBiosignal) << "------------------ 找到数据库记录 " << row->id.value_or(-1);
            continue;
        }
        fresh.append(folder);
    }
    const auto rows = rowsForFolders(fresh, merchant, now);
    try {
        provider->insertAll(rows);
    } catch (const std::exception& e) {
        qCWarning(lcBiosignal) << "扫描的会话无法保存" << e.what();
        co_return 0;
    }
    qCDebug(lcBiosignal) << "++++++++++++++++++ 未找到数据库记录 " << rows.size() << ",新增";
    co_return int(rows.size());
}

}  // namespace client
