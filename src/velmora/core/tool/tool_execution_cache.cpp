#include "velmora/core/tool/tool_execution_cache.h"

#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>

#include "framework/core/json/json_text_form.h"
#include "velmora/core/utils/compact_json.h"

Q_LOGGING_CATEGORY(lcToolCache, "velmora.tool.cache")

namespace velmora {

ToolExecutionCache::ToolExecutionCache(Clock clock) : _clock(std::move(clock)) {}

QString ToolExecutionCache::cacheKey(const QString& toolId, const Json& params,
                                     const QString& scope) {
    QList<QPair<QString, QString>> entries;
    if (params.is_object()) {
        for (const auto& [key, value] : params.items()) {
            entries.append({framework::json::utf8Text(key), framework::json::textForm(value)});
        }
    }
    // Plain code-unit order of the keys.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList parts;
    parts.reserve(entries.size());
    for (const auto& [key, value] : entries) parts.append(key + QLatin1Char('=') + value);
    return (scope.isEmpty() ? globalScope : scope) + QLatin1Char(':') + toolId + QLatin1Char(':') +
           parts.join(QLatin1Char(','));
}

namespace {

// Nullopt for parameters that have no JSON text (too deep): such a call is never cached.
std::optional<QByteArray> exactParams(const Json& params) {
    try {
        return compactJson(params, JsonKeyOrder::SortedUtf16);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<ToolExecutionCache::Entry>::iterator ToolExecutionCache::find(
    const QString& key, const QByteArray& params) {
    return std::find_if(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        return entry.key == key && entry.params == params;
    });
}

std::optional<ToolExecutionResult> ToolExecutionCache::get(const QString& toolId,
                                                           const Json& params,
                                                           const QString& scope) {
    const QString key = cacheKey(toolId, params, scope);
    const std::optional<QByteArray> exact = exactParams(params);
    const auto it = exact ? find(key, *exact) : _entries.end();
    if (it == _entries.end()) {
        qCDebug(lcToolCache).noquote() << "Cache miss: " + key;
        return std::nullopt;
    }
    const auto now = _clock();
    if (now - it->createdAt <= ttl) {
        qCDebug(lcToolCache).noquote() << "Cache hit: " + key;
        it->lastAccessed = now;
        return it->result;
    }
    qCDebug(lcToolCache).noquote() << "Cache expired: " + key;
    _entries.erase(it);
    return std::nullopt;
}

void ToolExecutionCache::put(const QString& toolId, const Json& params, ToolExecutionResult result,
                             const QString& scope) {
    const QString key = cacheKey(toolId, params, scope);
    const std::optional<QByteArray> exact = exactParams(params);
    if (!exact) return;
    if (size() >= maxSize) evictLeastRecentlyUsed();
    const auto now = _clock();
    Entry entry{key, *exact, std::move(result), now, now};
    if (const auto it = find(key, *exact); it != _entries.end()) {
        *it = std::move(entry);
    } else {
        _entries.push_back(std::move(entry));
    }
    qCDebug(lcToolCache).noquote()
        << QStringLiteral("Cached: %1 (cache size: %2)").arg(key).arg(size());
}

void ToolExecutionCache::evictLeastRecentlyUsed() {
    if (_entries.empty()) return;
    // min_element keeps the first of equal times, the oldest in insertion order.
    const auto oldest = std::min_element(
        _entries.begin(), _entries.end(),
        [](const Entry& a, const Entry& b) { return a.lastAccessed < b.lastAccessed; });
    qCDebug(lcToolCache).noquote() << "Evicted LRU entry: " + oldest->key;
    _entries.erase(oldest);
}

int ToolExecutionCache::removeWhere(const std::function<bool(const Entry&)>& matches) {
    const auto before = _entries.size();
    std::erase_if(_entries, matches);
    return int(before - _entries.size());
}

void ToolExecutionCache::invalidateTool(const QString& toolId) {
    const QString needle = QLatin1Char(':') + toolId + QLatin1Char(':');
    const int removed = removeWhere([&](const Entry& entry) { return entry.key.contains(needle); });
    qCDebug(lcToolCache).noquote()
        << QStringLiteral("Invalidated all entries for tool: %1 (%2 entries)")
               .arg(toolId)
               .arg(removed);
}

void ToolExecutionCache::invalidateScope(const QString& scope) {
    const QString prefix = (scope.isEmpty() ? globalScope : scope) + QLatin1Char(':');
    const int removed =
        removeWhere([&](const Entry& entry) { return entry.key.startsWith(prefix); });
    qCDebug(lcToolCache).noquote()
        << QStringLiteral("Invalidated all entries of scope: %1 (%2 entries)")
               .arg(scope)
               .arg(removed);
}

void ToolExecutionCache::clear() {
    const int removed = size();
    _entries.clear();
    qCInfo(lcToolCache).noquote()
        << QStringLiteral("Cleared all cache entries (%1 entries)").arg(removed);
}

}  // namespace velmora
