#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

#include "models/resource/resource_type.h"
#include "velmora/records/resource_call_record.h"

namespace velmora {

// The log of resource calls behind the session debug view, with its statistics. Nothing in the
// system records a call yet, so it stays empty; changed() follows each change. UI thread
// only.
class ResourceObservabilityStore : public QObject {
    Q_OBJECT
public:
    // The dimensions the calls are counted by.
    enum class Dimension { session, murn, agent };

    explicit ResourceObservabilityStore(QObject* parent = nullptr);

    QList<ResourceCallRecord> callHistory() const { return _callHistory; }
    qint64 totalCalls() const { return _callHistory.size(); }
    qint64 succeededCalls() const;
    qint64 failedCalls() const { return totalCalls() - succeededCalls(); }
    // The mean duration of the calls that have one, in whole microseconds; none without any.
    std::optional<std::chrono::microseconds> averageDuration() const;
    QMap<models::ResourceType, qint64> statsByType() const;
    // Calls per value of the dimension; calls without a value there are not counted.
    QMap<QString, qint64> dimensionCounts(Dimension dimension) const;
    // Sessions ("session:<key>"), their agents ("agent:<key>"), then the calls, in call order.
    QList<ResourceCallNode> buildCausalTree() const;

    // Appends the call and tells the listeners.
    void record(const ResourceCallRecord& call);

    // Drops every listener of changed().
    void dispose();

Q_SIGNALS:
    void changed();

private:
    QList<ResourceCallRecord> _callHistory;
};

}  // namespace velmora
