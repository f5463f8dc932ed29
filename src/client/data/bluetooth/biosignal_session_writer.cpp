#include "client/data/bluetooth/biosignal_session_writer.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <exception>
#include <memory>

#include "client/data/bluetooth/biosignal_logging.h"
#include "client/data/bluetooth/safe_path_component.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/completer.h"

namespace client {

framework::Json BiosignalSessionEntry::toJson() const {
    framework::Json sensorNames = framework::Json::array();
    for (const QString& sensor : sensors) sensorNames.push_back(sensor.toStdString());
    return framework::Json{{"deviceName", deviceName.toStdString()},
                           {"startAcquisitionTime", startAcquisitionTime.toStdString()},
                           {"samplingRate", samplingRate},
                           {"sensors", sensorNames}};
}

QString BiosignalSessionEntry::rawFileName() const {
    return deviceName + u'_' + startAcquisitionTime + QStringLiteral(".txt");
}

// The open recordings, by device address; worker thread only.
struct BiosignalSessionWriter::Files {
    QHash<QString, std::shared_ptr<QFile>> open;

    void closeAll() {
        for (const auto& file : std::as_const(open)) file->close();
        open.clear();
    }
};

namespace {

QByteArray sampleLines(const QList<QList<qint64>>& rows) {
    QByteArray out;
    out.reserve(rows.size() * 48);
    for (const auto& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0) out.append('\t');
            out.append(QByteArray::number(row[i]));
        }
        out.append('\n');
    }
    return out;
}

}  // namespace

BiosignalSessionWriter::BiosignalSessionWriter(QObject* parent)
    : QObject(parent), _files(std::make_shared<Files>()) {
    _timer.setInterval(kFlushIntervalMs);
    connect(&_timer, &QTimer::timeout, this, &BiosignalSessionWriter::flush);
}

BiosignalSessionWriter::~BiosignalSessionWriter() {
    _timer.stop();
    // The worker drops queued jobs when it stops, so the last samples go with its final job.
    auto files = _files;
    auto pending = std::exchange(_pending, {});
    _worker.stop([files, pending] {
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (auto file = files->open.value(it.key())) file->write(sampleLines(it.value()));
        }
        files->closeAll();
    });
}

void BiosignalSessionWriter::start(const QString& sessionDir,
                                   const QList<BiosignalSessionEntry>& entries) {
    flush();
    if (sessionDir != _sessionDir) {
        _sessionDir = sessionDir;
        _entries.clear();
    }
    for (const auto& entry : entries) {
        _entries.removeIf([&](const BiosignalSessionEntry& e) {
            return e.macAddress == entry.macAddress &&
                   e.startAcquisitionTime == entry.startAcquisitionTime;
        });
        _entries.append(entry);
        _recording.insert(entry.macAddress);
    }
    framework::Json list = framework::Json::array();
    for (const auto& entry : std::as_const(_entries)) list.push_back(entry.toJson());
    const QByteArray sessionJson = QByteArray::fromStdString(list.dump());
    auto files = _files;
    QPointer<BiosignalSessionWriter> self(this);
    _worker.post([files, sessionDir, entries, sessionJson, self] {
        QString error;
        try {
            if (!makeUserOnlyFolder(sessionDir)) {
                throw std::runtime_error("cannot create the session folder");
            }
            framework::writeFileAtomically(
                QDir(sessionDir).filePath(QStringLiteral("session.json")), sessionJson,
                framework::FileAccess::UserOnly);
            for (const auto& entry : entries) {
                if (auto old = files->open.take(entry.macAddress)) old->close();
                auto file = std::make_shared<QFile>(QDir(sessionDir).filePath(entry.rawFileName()));
                if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
                    throw std::runtime_error("cannot open " + entry.rawFileName().toStdString());
                }
                file->setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                if (file->size() == 0) {
                    file->write("#" + QByteArray::fromStdString(entry.toJson().dump()) + "\n");
                }
                files->open.insert(entry.macAddress, file);
            }
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (error.isEmpty()) return;
        qCWarning(lcBiosignal) << "会话文件写入失败" << error;
        QMetaObject::invokeMethod(
            self, [self, error] { Q_EMIT self->failed(error); }, Qt::QueuedConnection);
    });
    if (!_timer.isActive()) _timer.start();
}

void BiosignalSessionWriter::append(const QString& macAddress, const QList<QList<qint64>>& rows) {
    if (!_recording.contains(macAddress) || rows.isEmpty()) return;
    _pending[macAddress].append(rows);
}

void BiosignalSessionWriter::stop() {
    flush();
    _recording.clear();
    _timer.stop();
    auto files = _files;
    _worker.post([files] { files->closeAll(); });
}

void BiosignalSessionWriter::flush() {
    if (_pending.isEmpty()) return;
    auto files = _files;
    _worker.post([files, pending = std::exchange(_pending, {})] {
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            const auto file = files->open.value(it.key());
            if (!file) continue;
            if (file->write(sampleLines(it.value())) < 0) {
                qCWarning(lcBiosignal) << "采集数据写入失败" << file->fileName();
            }
            file->flush();
        }
    });
}

QCoro::Task<> BiosignalSessionWriter::flushed() {
    flush();
    framework::Completer<bool> done;
    _worker.run(
        this, [] { return true; }, [done](bool) mutable { done.complete(true); });
    auto future = done.future();
    co_await future;
}

}  // namespace client
