#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "client/features/solution/stores/solution_stores.h"
#include "solution/admin/norm_admin_records.h"

namespace client {

// The mutation in flight of norm administration; reset to this initial state whenever the
// capabilities change.
struct NormAdminMutation {
    bool running = false;
    std::optional<QString> normId;
    std::optional<solution::NormAdminMutationResult> result;
    bool failed = false;
    std::optional<QString> error;
};

// Norm administration as far as this system offers it: it follows the capability store and,
// since that store never grants the norm capability, refuses reading at every change with
// "常模管理未接入当前服务". The capability store must outlive it; destroying it stops it from
// reacting (UI thread).
class NormAdminStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled CONSTANT)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QList<solution::NormAdminRecord> norms READ norms NOTIFY changed)

public:
    explicit NormAdminStore(std::shared_ptr<ConfigurationCapabilityStore> capabilities,
                            QObject* parent = nullptr);
    ~NormAdminStore() override;

    bool enabled() const { return _enabled; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    const NormAdminMutation& mutation() const { return _mutation; }
    // The list, detail and version requests' counters: a reply of an older count is stale.
    int listRequest() const { return _listRequest; }
    int detailRequest() const { return _detailRequest; }
    int versionRequest() const { return _versionRequest; }
    int mutationGeneration() const { return _mutationGeneration; }
    const QList<solution::NormAdminRecord>& norms() const { return _norms; }

    bool capabilityAllowsRead() const;
    bool capabilityDenied() const { return !capabilityAllowsRead(); }
    QString capabilityError() const;

Q_SIGNALS:
    void changed();

private:
    void onCapabilityChanged();
    void invalidateMutation();

    std::shared_ptr<ConfigurationCapabilityStore> _capabilities;
    bool _enabled = true;
    std::optional<QString> _errorMessage;
    NormAdminMutation _mutation;
    int _listRequest = 0;
    int _detailRequest = 0;
    int _versionRequest = 0;
    int _mutationGeneration = 0;
    QList<solution::NormAdminRecord> _norms;
};

}  // namespace client
