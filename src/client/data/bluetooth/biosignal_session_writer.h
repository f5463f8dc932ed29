#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "framework/core/json/json.h"
#include "framework/platform/worker_thread.h"

namespace client {

// One device recording of a session as "session.json" lists it.
struct BiosignalSessionEntry {
    QString macAddress;            // not written; the recording's key
    QString deviceName;            // the device family name, safe as a file name
    QString startAcquisitionTime;  // "yyyyMMddHHmmss"
    int samplingRate = 1000;
    QStringList sensors;  // sensor class names, in channel order

    // {"deviceName", "startAcquisitionTime", "samplingRate", "sensors"}.
    framework::Json toJson() const;
    // deviceName + "_" + startAcquisitionTime + ".txt".
    QString rawFileName() const;
};

// Writes a session folder's recordings. The folder (0700) holds "session.json", a JSON list of
// the entries of every start of the session, replaced whole at each start; and per entry a raw
// recording (0600) whose first line is "#" followed by the entry's JSON and every further line
// one sample: the channel values as decimal integers separated by tabs, "\n" at the end.
// Samples are buffered on the caller's thread and written by one worker thread every 200 ms,
// at stop() and when the writer is destroyed, so nothing the plug-in delivered is lost.
// Failures are logged and reported by failed(); a recording that cannot be written drops its
// samples. UI thread; the files are touched only on the worker.
class BiosignalSessionWriter : public QObject {
    Q_OBJECT

public:
    static constexpr int kFlushIntervalMs = 200;

    explicit BiosignalSessionWriter(QObject* parent = nullptr);
    ~BiosignalSessionWriter() override;

    // Begins recordings of `entries` in `sessionDir` (a new folder resets the entry list) and
    // rewrites "session.json". An entry of a device already recording ends that recording.
    void start(const QString& sessionDir, const QList<BiosignalSessionEntry>& entries);
    // Samples of a recording device; ignored for a device without a recording.
    void append(const QString& macAddress, const QList<QList<qint64>>& rows);
    // Writes what is buffered and closes every recording.
    void stop();
    bool isRecording() const { return !_recording.isEmpty(); }
    // Completes once everything handed over so far is on disk.
    QCoro::Task<> flushed();

Q_SIGNALS:
    void failed(const QString& message);

private:
    struct Files;
    void flush();

    QString _sessionDir;
    QList<BiosignalSessionEntry> _entries;
    QHash<QString, QList<QList<qint64>>> _pending;  // by device address
    QSet<QString> _recording;
    QTimer _timer;
    std::shared_ptr<Files> _files;  // used on the worker only
    framework::WorkerThread _worker{QStringLiteral("biosignal-session")};
};

}  // namespace client
