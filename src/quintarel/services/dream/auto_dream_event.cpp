#include "quintarel/services/dream/auto_dream_event.h"

#include <QUuid>

#include "framework/core/clock.h"

namespace quintarel {

using framework::Json;

Json AutoDreamEventRecord::toDbMap() const {
    return Json{{"id", id},
                {"run_id", runId},
                {"status", autoDreamStatusName(status)},
                {"message", message},
                {"progress", progress},
                {"payload", payload.empty() ? Json(nullptr) : Json(framework::json::dump(payload))},
                {"created_at", createdAt.toMSecsSinceEpoch()}};
}

AutoDreamEvent AutoDreamEvent::create(QString runId, AutoDreamStatus status, QString message,
                                      double progress, Json payload) {
    return AutoDreamEvent{QUuid::createUuid().toString(QUuid::WithoutBraces),
                          std::move(runId),
                          status,
                          std::move(message),
                          progress,
                          std::move(payload),
                          framework::Clock::now()};
}

AutoDreamEventRecord AutoDreamEvent::toRecord() const {
    return AutoDreamEventRecord{id, runId, status, message, progress, payload, createdAt};
}

AutoDreamEventStream::AutoDreamEventStream(QObject* parent) : QObject(parent) {}

void AutoDreamEventStream::emitEvent(const AutoDreamEvent& event) {
    if (closed_) return;
    Q_EMIT dreamEvent(event);
}

void AutoDreamEventStream::close() {
    closed_ = true;
    disconnect(this, &AutoDreamEventStream::dreamEvent, nullptr, nullptr);
}

}  // namespace quintarel
