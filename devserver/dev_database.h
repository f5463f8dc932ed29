#pragma once

#include <SQLiteCpp/Database.h>

#include <QList>
#include <QString>
#include <optional>

#include "devserver/dev_settings.h"

namespace devserver {

struct DevAccount {
    qint64 id = -1;
    QString phone;
    int status = 1;
    int type = 200;
    QString nickname;
    qint64 tenantId = -1;
};

// The stand-in's state: tenants, accounts and the tokens it issued. A file path or ":memory:".
class DevDatabase {
public:
    DevDatabase(const QString& path, const DevSettings& settings);

    SQLite::Database& db() { return _db; }

    qint64 demoTenantId() const { return _demoTenantId; }
    qint64 demoAccountId() const { return _demoAccountId; }

    qint64 addAccount(const QString& phone, const QString& password, int status, int type,
                      const QString& nickname);
    std::optional<DevAccount> accountById(qint64 id);
    std::optional<DevAccount> accountByPhone(const QString& phone);
    // Every account of the tenant, in id order.
    QList<DevAccount> accountsOfTenant(qint64 tenantId);
    bool passwordMatches(qint64 accountId, const QString& password);
    void setNickname(qint64 accountId, const QString& nickname);
    void setPassword(qint64 accountId, const QString& password);
    void setStatusAndType(qint64 accountId, int status, int type);

    QString issueToken(qint64 accountId);
    std::optional<qint64> accountForToken(const QString& token);
    void revokeToken(const QString& token);

private:
    static QString passwordDigest(const QString& password);
    DevAccount readAccount(SQLite::Statement& q);

    SQLite::Database _db;
    qint64 _demoTenantId = -1;
    qint64 _demoAccountId = -1;
};

}  // namespace devserver
