#include "velmora/stores/compact_store.h"

#include <cmath>

#include "velmora/stores/store_logging.h"

namespace velmora {

CompactStore::CompactStore(QObject* parent) : QObject(parent), BaseStoreMixin(lcVelmoraStore) {}

QString CompactStore::statusText() const {
    if (_isCompacting) return QStringLiteral("正在压缩上下文...");
    if (!hasCompacted() || !_lastCompaction) return QStringLiteral("未压缩");
    const CompactResult& last = *_lastCompaction;
    return QStringLiteral("已压缩 %1 次（上次节省 %2 tokens，%3%）")
        .arg(QString::number(_compactionCount),
             QString::number(last.tokensBefore - last.tokensAfter),
             QString::number(std::lround(last.compressionPercent())));
}

void CompactStore::setCompacting(bool compacting) {
    qCDebug(logger()).noquote() << QStringLiteral("CompactStore.isCompacting = ") +
                                       (compacting ? QStringLiteral("true")
                                                   : QStringLiteral("false"));
    if (_isCompacting == compacting) return;
    _isCompacting = compacting;
    Q_EMIT isCompactingChanged();
    Q_EMIT statusTextChanged();
}

void CompactStore::recordCompaction(const CompactResult& result) {
    const bool first = _compactionCount == 0;
    ++_compactionCount;
    _lastCompaction = result;
    qCInfo(logger()).noquote() << QStringLiteral("Compact #%1 recorded: %2")
                                      .arg(QString::number(_compactionCount), result.toString());
    Q_EMIT compactionCountChanged();
    Q_EMIT lastCompactionChanged();
    if (first) Q_EMIT hasCompactedChanged();
    Q_EMIT statusTextChanged();
}

QString CompactStore::toString() const {
    const auto flag = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral(
               "isCompacting: %1\nconfig: %2\ncompactionCount: %3\nlastCompaction: %4\n"
               "hasCompacted: %5\nstatusText: %6")
        .arg(flag(_isCompacting), _config.toString(), QString::number(_compactionCount),
             _lastCompaction ? _lastCompaction->toString() : QStringLiteral("null"),
             flag(hasCompacted()), statusText());
}

}  // namespace velmora
