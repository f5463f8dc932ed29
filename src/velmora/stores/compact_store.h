#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "velmora/core/compact/compact_config.h"
#include "velmora/core/compact/compact_result.h"
#include "velmora/stores/base/base_store_mixin.h"

namespace velmora {

// Context compaction as the chat UI shows it: whether one runs, the fixed settings, how many
// this process has recorded and the last result. Shared by all chats. UI thread only.
class CompactStore : public QObject, public BaseStoreMixin {
    Q_OBJECT
    Q_PROPERTY(bool isCompacting READ isCompacting NOTIFY isCompactingChanged)
    Q_PROPERTY(velmora::CompactConfig config READ config CONSTANT)
    Q_PROPERTY(qint64 compactionCount READ compactionCount NOTIFY compactionCountChanged)
    Q_PROPERTY(std::optional<velmora::CompactResult> lastCompaction READ lastCompaction NOTIFY
                   lastCompactionChanged)
    Q_PROPERTY(bool hasCompacted READ hasCompacted NOTIFY hasCompactedChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
public:
    explicit CompactStore(QObject* parent = nullptr);

    bool isCompacting() const { return _isCompacting; }
    const CompactConfig& config() const { return _config; }
    qint64 compactionCount() const { return _compactionCount; }
    const std::optional<CompactResult>& lastCompaction() const { return _lastCompaction; }
    bool hasCompacted() const { return _compactionCount > 0; }
    // "正在压缩上下文..." while one runs, "未压缩" before the first, else the count and what the
    // last one saved.
    QString statusText() const;

    void setCompacting(bool compacting);
    void recordCompaction(const CompactResult& result);

    // Its observables and computed values, one "name: value" per line.
    QString toString() const;

Q_SIGNALS:
    void isCompactingChanged();
    void compactionCountChanged();
    void lastCompactionChanged();
    void hasCompactedChanged();
    void statusTextChanged();

private:
    bool _isCompacting = false;
    const CompactConfig _config;
    qint64 _compactionCount = 0;
    std::optional<CompactResult> _lastCompaction;
};

}  // namespace velmora
