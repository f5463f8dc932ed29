#include "velmora/stores/client_store.h"

#include <QStringList>

namespace velmora {

QList<Client> ClientStore::filteredClients() const {
    QList<Client> out;
    for (const Client& client : _clients) {
        if (_showActiveOnly && !client.isActive) continue;
        if (_searchKeyword && !client.name.contains(*_searchKeyword, Qt::CaseInsensitive)) {
            continue;
        }
        out.append(client);
    }
    return out;
}

std::optional<Client> ClientStore::currentClient() const {
    if (!_currentClientId) return std::nullopt;
    auto it = _clients.find(*_currentClientId);
    if (it == _clients.end()) return std::nullopt;
    return *it;
}

QString ClientStore::toString() const {
    return QStringList{
        QStringLiteral("clients: %1").arg(_clients.size()),
        QStringLiteral("isLoading: false"),
        QStringLiteral("errorMessage: null"),
        QStringLiteral("searchKeyword: ") + _searchKeyword.value_or("null"),
        QStringLiteral("filterType: ") + _filterType.value_or("null"),
        QStringLiteral("showActiveOnly: ") + (_showActiveOnly ? "true" : "false"),
        QStringLiteral("currentClientId: ") +
            (_currentClientId ? QString::number(*_currentClientId) : QStringLiteral("null")),
        QStringLiteral("allClients: %1").arg(allClients().size()),
        QStringLiteral("recentClients: %1").arg(recentClients().size()),
        QStringLiteral("filteredClients: %1").arg(filteredClients().size()),
        QStringLiteral("currentClient: ") +
            (currentClient() ? currentClient()->name : QStringLiteral("null")),
        QStringLiteral("statistics: {total: %1}").arg(_clients.size()),
    }
        .join(u'\n');
}

}  // namespace velmora
