#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "framework/core/json/json.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace velmora {

using framework::Json;

// Results of read-only tool calls kept for a short time: at most `maxSize` entries, each
// returned for `ttl` after it was stored, the least recently used evicted first. Keys are
// scope + ":" + tool id + ":" + the parameters sorted by key as "key=value" joined with ",";
// the scope is the call's VFS context id, or "global" without one. Since texts may hold "," and
// "=", a key alone can name two calls: an entry also keeps the exact parameters and answers only
// a call with the same ones (in any key order). Ages are taken from a
// monotonic clock, which tests may replace. UI thread only.
class ToolExecutionCache {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr int maxSize = 100;
    static constexpr std::chrono::seconds ttl{300};
    static inline const QString globalScope = QStringLiteral("global");

    explicit ToolExecutionCache(Clock clock = &std::chrono::steady_clock::now);

    static QString cacheKey(const QString& toolId, const Json& params, const QString& scope = {});

    // The stored result while it is at most `ttl` old; an older one is removed and missed.
    std::optional<ToolExecutionResult> get(const QString& toolId, const Json& params,
                                           const QString& scope = {});
    // Evicts first when full (also when the key is present), then stores or replaces in place.
    void put(const QString& toolId, const Json& params, ToolExecutionResult result,
             const QString& scope = {});
    // Every entry whose key contains ":" + id + ":".
    void invalidateTool(const QString& toolId);
    // Every entry of one scope ("global" for calls without a VFS context).
    void invalidateScope(const QString& scope);
    void clear();
    int size() const { return int(_entries.size()); }

private:
    struct Entry {
        QString key;
        QByteArray params;  // the parameters as JSON with sorted keys
        ToolExecutionResult result;
        std::chrono::steady_clock::time_point createdAt;
        std::chrono::steady_clock::time_point lastAccessed;
    };

    std::vector<Entry>::iterator find(const QString& key, const QByteArray& params);
    void evictLeastRecentlyUsed();
    int removeWhere(const std::function<bool(const Entry&)>& matches);

    Clock _clock;
    std::vector<Entry> _entries;  // in insertion order
};

}  // namespace velmora
