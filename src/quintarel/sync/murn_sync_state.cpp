#include "quintarel/sync/murn_sync_state.h"

#include <algorithm>

namespace quintarel {

namespace {

using framework::Json;

std::optional<qint64> stateInteger(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    return std::nullopt;
}

}  // namespace

QString MurnSyncState::toJsonText() const {
    Json outboxJson = Json::array();
    for (const auto& entry : outbox) {
        if (entry.kind == MurnOutboxEntry::Kind::activity) {
            outboxJson.push_back(Json{
                {"kind", "activity"}, {"murnId", entry.murnId}, {"activity", entry.activityRow}});
        } else {
            outboxJson.push_back(
                Json{{"kind", "memory"}, {"murnId", entry.murnId}, {"scope", entry.scope}});
        }
    }
    Json hashes = Json::object();
    for (auto it = memoryHashes.constBegin(); it != memoryHashes.constEnd(); ++it)
        hashes[QString::number(it.key()).toStdString()] = it.value();
    QList<qint64> deleted(deletedMurns.begin(), deletedMurns.end());
    std::sort(deleted.begin(), deleted.end());
    Json deletedJson = Json::array();
    for (const qint64 id : deleted) deletedJson.push_back(id);
    return framework::json::dump(
        Json{{"outbox", outboxJson}, {"memoryHashes", hashes}, {"deletedMurns", deletedJson}});
}

MurnSyncState MurnSyncState::fromJsonText(const QString& text) {
    MurnSyncState state;
    const std::optional<Json> parsed = framework::json::tryParse(text.toUtf8());
    if (!parsed || !parsed->is_object()) return state;
    const Json& root = *parsed;
    if (const auto it = root.find("outbox"); it != root.end() && it->is_array()) {
        for (const Json& item : *it) {
            if (!item.is_object()) continue;
            const auto murnId = stateInteger(item.value("murnId", Json()));
            const Json kind = item.value("kind", Json());
            if (!murnId || !kind.is_string()) continue;
            MurnOutboxEntry entry;
            entry.murnId = *murnId;
            if (kind == "activity") {
                const Json row = item.value("activity", Json());
                if (!row.is_object()) continue;
                entry.activityRow = row;
            } else if (kind == "memory") {
                const Json scope = item.value("scope", Json());
                if (!scope.is_string()) continue;
                entry.kind = MurnOutboxEntry::Kind::memory;
                entry.scope = framework::json::utf8Text(scope.get<std::string>());
            } else {
                continue;
            }
            state.outbox.append(entry);
        }
    }
    if (const auto it = root.find("memoryHashes"); it != root.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            bool ok = false;
            const qint64 id = QString::fromStdString(key).toLongLong(&ok);
            if (ok && value.is_string())
                state.memoryHashes.insert(id, framework::json::utf8Text(value.get<std::string>()));
        }
    }
    if (const auto it = root.find("deletedMurns"); it != root.end() && it->is_array()) {
        for (const Json& id : *it) {
            if (const auto value = stateInteger(id)) state.deletedMurns.insert(*value);
        }
    }
    return state;
}

}  // namespace quintarel
