#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <exception>

#include "framework/core/json/json.h"
#include "quintarel/models/auto_dream_meta.h"

namespace quintarel {

// The stored form of a progress event, a row of murn_dream_events.
struct AutoDreamEventRecord {
    QString id;
    QString runId;
    AutoDreamStatus status = AutoDreamStatus::idle;
    QString message;
    double progress = 0;
    framework::Json payload = framework::Json::object();
    QDateTime createdAt;

    // The columns; "payload" is JSON text, null for an empty payload.
    framework::Json toDbMap() const;
    bool operator==(const AutoDreamEventRecord&) const = default;
};

// A progress event of a run.
struct AutoDreamEvent {
    QString id;
    QString runId;
    AutoDreamStatus status = AutoDreamStatus::idle;
    QString message;
    double progress = 0;
    framework::Json payload = framework::Json::object();
    QDateTime createdAt;

    // A new event with a fresh random id, made now.
    static AutoDreamEvent create(QString runId, AutoDreamStatus status, QString message,
                                 double progress,
                                 framework::Json payload = framework::Json::object());
    AutoDreamEventRecord toRecord() const;
    bool operator==(const AutoDreamEvent&) const = default;
};

// The broadcast channel of a login's dream events: the engine emits, the dream store listens.
// It keeps no history; a receiver gets only what is emitted after it connected.
class AutoDreamEventStream : public QObject {
    Q_OBJECT
public:
    explicit AutoDreamEventStream(QObject* parent = nullptr);

    // Dropped without error once the stream is closed.
    void emitEvent(const AutoDreamEvent& event);
    // Disconnects every receiver; later events are dropped.
    void close();
    bool isClosed() const { return closed_; }

Q_SIGNALS:
    void dreamEvent(const quintarel::AutoDreamEvent& event);

private:
    bool closed_ = false;
};

// Thrown at an interruption point to leave a run.
class AutoDreamInterruptedException : public std::exception {
public:
    const char* what() const noexcept override { return "Auto Dream interrupted"; }
};

}  // namespace quintarel

Q_DECLARE_METATYPE(quintarel::AutoDreamEvent)
