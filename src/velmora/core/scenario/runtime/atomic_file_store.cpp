#include "velmora/core/scenario/runtime/atomic_file_store.h"

#include <QFile>
#include <QHash>

#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/scenario/scenario_logging.h"
#include "velmora/core/worker_thread.h"

namespace velmora {
namespace {

using framework::Json;

// The failure text of a write; worker jobs report instead of throwing.
QString atomicStoreWrite(const QString& path, const QByteArray& bytes) {
    try {
        framework::writeFileAtomically(path, bytes, framework::FileAccess::UserOnly);
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

struct AtomicStoreRead {
    QString path;
    std::optional<Json> operator()() const { return AtomicFileStore::readJsonNow(path); }
};

// Entries are typed in the class; the table only keeps them alive.
QHash<QString, std::shared_ptr<void>>& atomicStoreLockTable() {
    static QHash<QString, std::shared_ptr<void>> table;
    return table;
}

}  // namespace

std::shared_ptr<AtomicFileStore::LockEntry> AtomicFileStore::enterLock(const QString& key) {
    auto& table = atomicStoreLockTable();
    auto entry = std::static_pointer_cast<LockEntry>(table.value(key));
    if (!entry) {
        entry = std::make_shared<LockEntry>();
        table.insert(key, entry);
    }
    ++entry->holders;
    return entry;
}

AtomicFileStore::LockExit::~LockExit() {
    if (--entry->holders > 0) return;
    auto& table = atomicStoreLockTable();
    const auto it = table.constFind(key);
    if (it != table.constEnd() && it.value() == entry) table.erase(it);
}

qsizetype AtomicFileStore::lockedKeyCount() { return atomicStoreLockTable().size(); }

QCoro::Task<void> AtomicFileStore::writeLocked(QString path, std::function<QString()> write) {
    auto task = withLock(QStringLiteral("file:") + path, [write = std::move(write)]() mutable {
        return runOnWorker(std::move(write));
    });
    const QString error = co_await std::move(task);
    if (!error.isEmpty()) throw framework::IoError(error);
}

QCoro::Task<void> AtomicFileStore::writeJson(QString path, Json map) {
    // Encoding a large state takes milliseconds: the worker does it.
    auto shared = std::make_shared<const Json>(std::move(map));
    auto task = writeLocked(path, [path, shared] {
        return atomicStoreWrite(path, QByteArray::fromStdString(shared->dump(2)));
    });
    co_await std::move(task);
}

QCoro::Task<void> AtomicFileStore::writeString(QString path, QString text) {
    auto task =
        writeLocked(path, [path, bytes = text.toUtf8()] { return atomicStoreWrite(path, bytes); });
    co_await std::move(task);
}

QCoro::Task<std::optional<Json>> AtomicFileStore::readJson(QString path) {
    auto reading = runOnWorker(AtomicStoreRead{std::move(path)});
    co_return co_await std::move(reading);
}

std::optional<Json> AtomicFileStore::readJsonNow(const QString& path) {
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            error = file.errorString();
        } else if (std::optional<Json> value = framework::json::tryParse(bytes)) {
            if (!value->is_object()) return std::nullopt;
            return value;
        } else {
            error = framework::json::parseError(bytes);
        }
    }
    qCWarning(lcVelmoraScenario).noquote()
        << QStringLiteral("AtomicFileStore: 读取 ") + path + QStringLiteral(" 失败（按 null 处理）")
        << error;
    return std::nullopt;
}

}  // namespace velmora
