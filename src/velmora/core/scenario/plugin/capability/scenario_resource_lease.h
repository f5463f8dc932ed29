#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

namespace velmora {

// What a capability provider grants on activation; a run handle owns it and disposes it.
class ScenarioResourceLease {
public:
    using Release = std::function<QCoro::Task<>()>;

    // `id` is the descriptor id of the provider that grants the lease.
    ScenarioResourceLease(QString id, Release release);
    ScenarioResourceLease(const ScenarioResourceLease&) = delete;
    ScenarioResourceLease& operator=(const ScenarioResourceLease&) = delete;

    const QString& id() const { return _id; }
    // Runs the release once per call; its failure is the failure of dispose. The lease must
    // outlive the returned task.
    QCoro::Task<> dispose();

private:
    QString _id;
    Release _release;
};

}  // namespace velmora
