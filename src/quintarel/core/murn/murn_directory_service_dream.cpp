#include <QByteArray>
#include <QFileInfo>
#include <exception>
#include <functional>

#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

// Bytes that are no UTF-8 inside a caller's strings are written as U+FFFD instead of failing.
QString indentedJson(const framework::Json& j) {
    return QString::fromStdString(j.dump(2, ' ', false, framework::Json::error_handler_t::replace));
}

void warnDreamMeta(const QString& error) {
    qCWarning(lcQuintarel).noquote()
        << "MurnDirectoryService: failed to parse dream meta: " + error;
}

}  // namespace

QCoro::Task<> MurnDirectoryService::initDreamRoot() {
    const QString root = dreamRoot();
    const QStringList dirs = {root, joinMurnPath(root, QStringLiteral("murns")), dreamRunsRoot(),
                              dreamManifestsRoot()};
    const QString metaPath = dreamMetaPath();
    const QString defaultMeta = indentedJson(AutoDreamMeta().toJson());
    std::function<QString()> work = [dirs, metaPath, defaultMeta] {
        for (const QString& dir : dirs) makeMurnDirectory(dir);
        writeMurnFileWhenAbsent(metaPath, defaultMeta);
        return QString();
    };
    QCoro::Task<QString> task = onMurnWorker(std::move(work));
    co_await std::move(task);
    qCDebug(lcQuintarel).noquote() << "MurnDirectoryService: dreamRoot initialized → " + root;
}

QCoro::Task<AutoDreamMeta> MurnDirectoryService::readDreamMeta() {
    const QString path = dreamMetaPath();
    if (!QFileInfo::exists(path)) co_return AutoDreamMeta();
    QString text;
    std::exception_ptr readFailure;
    try {
        QCoro::Task<QString> read = readMurnFileOnWorker(path);
        text = co_await std::move(read);
    } catch (const framework::IoError&) {
        readFailure = std::current_exception();
    }
    if (readFailure) {
        warnDreamMeta(framework::errorText(readFailure));
        co_return AutoDreamMeta();
    }
    const QByteArray bytes = text.toUtf8();
    const std::optional<framework::Json> doc = framework::json::tryParse(bytes);
    if (!doc) {
        warnDreamMeta(framework::json::parseError(bytes));
        co_return AutoDreamMeta();
    }
    if (!doc->is_object()) co_return AutoDreamMeta();
    try {
        co_return AutoDreamMeta::fromJson(*doc);
    } catch (const framework::JsonDecodeError& e) {
        warnDreamMeta(QString::fromUtf8(e.what()));
    }
    co_return AutoDreamMeta();
}

QCoro::Task<> MurnDirectoryService::writeDreamMeta(AutoDreamMeta meta) {
    QCoro::Task<> write = writeMurnFileOnWorker(dreamMetaPath(), indentedJson(meta.toJson()));
    co_await std::move(write);
}

QCoro::Task<> MurnDirectoryService::writeAccountDream(QString text) {
    QCoro::Task<> write = writeMurnFileOnWorker(accountDreamPath(), text);
    co_await std::move(write);
    qCInfo(lcQuintarel) << "Account DREAM.md written";
}

QCoro::Task<QString> MurnDirectoryService::readAccountDream() {
    QCoro::Task<QString> read = readMurnFileOnWorker(accountDreamPath());
    QString text = co_await std::move(read);
    co_return text;
}

QCoro::Task<> MurnDirectoryService::writeMurnDream(QString dirName, QString text) {
    QCoro::Task<> write = writeMurnFileOnWorker(murnDreamPath(dirName), text);
    co_await std::move(write);
    qCInfo(lcQuintarel).noquote() << "Murn DREAM.md written: " + dirName;
}

QCoro::Task<QString> MurnDirectoryService::readMurnDream(QString dirName) {
    QCoro::Task<QString> read = readMurnFileOnWorker(murnDreamPath(dirName));
    QString text = co_await std::move(read);
    co_return text;
}

QCoro::Task<> MurnDirectoryService::writeDreamRunMarkdown(QString runId, QString text) {
    QCoro::Task<> write = writeMurnFileOnWorker(dreamRunMarkdownPath(runId), text);
    co_await std::move(write);
}

QCoro::Task<> MurnDirectoryService::writeDreamManifest(QString runId, framework::Json manifest) {
    QCoro::Task<> write = writeMurnFileOnWorker(dreamManifestPath(runId), indentedJson(manifest));
    co_await std::move(write);
}

}  // namespace quintarel
