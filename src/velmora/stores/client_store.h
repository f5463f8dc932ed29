#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

#include "velmora/core/task/models/client.h"

namespace velmora {

// The observable clients of the workspace task model. Global; nothing fills it yet. The store's
// client order is the order of their ids.
class ClientStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QMap<qint64, velmora::Client> clients READ clients NOTIFY clientsChanged)
    Q_PROPERTY(bool isLoading READ isLoading CONSTANT)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage CONSTANT)
    Q_PROPERTY(std::optional<QString> searchKeyword READ searchKeyword CONSTANT)
    Q_PROPERTY(std::optional<QString> filterType READ filterType CONSTANT)
    Q_PROPERTY(bool showActiveOnly READ showActiveOnly CONSTANT)
    Q_PROPERTY(std::optional<qint64> currentClientId READ currentClientId CONSTANT)
    Q_PROPERTY(QList<velmora::Client> allClients READ allClients NOTIFY clientsChanged)
    Q_PROPERTY(QList<velmora::Client> recentClients READ recentClients NOTIFY clientsChanged)
    Q_PROPERTY(QList<velmora::Client> filteredClients READ filteredClients NOTIFY clientsChanged)
    Q_PROPERTY(
        std::optional<velmora::Client> currentClient READ currentClient NOTIFY clientsChanged)
    Q_PROPERTY(QMap<QString, qint64> statistics READ statistics NOTIFY clientsChanged)

public:
    explicit ClientStore(QObject* parent = nullptr) : QObject(parent) {}

    const QMap<qint64, Client>& clients() const { return _clients; }
    bool isLoading() const { return false; }
    std::optional<QString> errorMessage() const { return std::nullopt; }
    const std::optional<QString>& searchKeyword() const { return _searchKeyword; }
    // Clients carry no kind here, so the type filter narrows nothing.
    const std::optional<QString>& filterType() const { return _filterType; }
    bool showActiveOnly() const { return _showActiveOnly; }
    const std::optional<qint64>& currentClientId() const { return _currentClientId; }

    QList<Client> allClients() const { return _clients.values(); }
    // The first 10 clients.
    QList<Client> recentClients() const { return _clients.values().mid(0, 10); }
    // The clients whose name holds the keyword (any letter case), active ones only while
    // showActiveOnly is set.
    QList<Client> filteredClients() const;
    std::optional<Client> currentClient() const;
    // {"total": the number of clients}.
    QMap<QString, qint64> statistics() const {
        return {{QStringLiteral("total"), _clients.size()}};
    }

    QString toString() const;

Q_SIGNALS:
    void clientsChanged();

private:
    QMap<qint64, Client> _clients;
    std::optional<QString> _searchKeyword;
    std::optional<QString> _filterType;
    bool _showActiveOnly = true;
    std::optional<qint64> _currentClientId;
};

}  // namespace velmora
