#include "dizore/apps/cognitive/base/cognitive_game_registry.h"

namespace dizore {

CognitiveGameRegistry::Games& CognitiveGameRegistry::games() {
    static Games games;
    return games;
}

void CognitiveGameRegistry::registerGame(const CognitiveGameEntry& entry) {
    Games& all = games();
    if (!all.byId.contains(entry.id)) all.order.append(entry.id);
    all.byId.insert(entry.id, entry);
}

std::optional<CognitiveGameEntry> CognitiveGameRegistry::entry(const QString& id) {
    const Games& all = games();
    const auto it = all.byId.constFind(id);
    if (it == all.byId.cend()) return std::nullopt;
    return *it;
}

QList<CognitiveGameEntry> CognitiveGameRegistry::entries() {
    const Games& all = games();
    QList<CognitiveGameEntry> list;
    list.reserve(all.order.size());
    for (const QString& id : all.order) list.append(all.byId.value(id));
    return list;
}

qsizetype CognitiveGameRegistry::size() { return games().order.size(); }

}  // namespace dizore
