#include "devserver/dev_database.h"

#include <SQLiteCpp/Statement.h>

#include <QCryptographicHash>
#include <QUuid>

namespace devserver {

DevDatabase::DevDatabase(const QString& path, const DevSettings& settings)
    : _db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
    // Like every connection of the application: a lock held elsewhere is waited out.
    _db.setBusyTimeout(5000);
    _db.exec(
        "CREATE TABLE IF NOT EXISTS tenants (id INTEGER PRIMARY KEY, code TEXT UNIQUE, name TEXT);"
        "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, phone TEXT UNIQUE, "
        "  password TEXT, status INTEGER, type INTEGER, nickname TEXT, tenant_id INTEGER);"
        "CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, account_id INTEGER);");

    SQLite::Statement tenant(_db, "INSERT OR IGNORE INTO tenants (code, name) VALUES (?, ?)");
    tenant.bind(1, settings.demoTenantCode.toStdString());
    tenant.bind(2, settings.demoTenantName.toStdString());
    tenant.exec();
    SQLite::Statement tenantId(_db, "SELECT id FROM tenants WHERE code = ?");
    tenantId.bind(1, settings.demoTenantCode.toStdString());
    if (tenantId.executeStep()) _demoTenantId = tenantId.getColumn(0).getInt64();

    if (auto demo = accountByPhone(settings.demoPhone)) {
        _demoAccountId = demo->id;
    } else {
        _demoAccountId = addAccount(settings.demoPhone, settings.demoPassword, 1, 200,
                                    QStringLiteral("演示用户"));
    }
}

QString DevDatabase::passwordDigest(const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

qint64 DevDatabase::addAccount(const QString& phone, const QString& password, int status, int type,
                               const QString& nickname) {
    SQLite::Statement q(_db,
                        "INSERT INTO accounts (phone, password, status, type, nickname, tenant_id) "
                        "VALUES (?, ?, ?, ?, ?, ?)");
    q.bind(1, phone.toStdString());
    q.bind(2, passwordDigest(password).toStdString());
    q.bind(3, status);
    q.bind(4, type);
    q.bind(5, nickname.toStdString());
    q.bind(6, static_cast<int64_t>(_demoTenantId));
    q.exec();
    return _db.getLastInsertRowid();
}

DevAccount DevDatabase::readAccount(SQLite::Statement& q) {
    DevAccount a;
    a.id = q.getColumn(0).getInt64();
    a.phone = QString::fromStdString(q.getColumn(1).getString());
    a.status = q.getColumn(2).getInt();
    a.type = q.getColumn(3).getInt();
    a.nickname = QString::fromStdString(q.getColumn(4).getString());
    a.tenantId = q.getColumn(5).getInt64();
    return a;
}

std::optional<DevAccount> DevDatabase::accountById(qint64 id) {
    SQLite::Statement q(
        _db, "SELECT id, phone, status, type, nickname, tenant_id FROM accounts WHERE id = ?");
    q.bind(1, static_cast<int64_t>(id));
    if (!q.executeStep()) return std::nullopt;
    return readAccount(q);
}

QList<DevAccount> DevDatabase::accountsOfTenant(qint64 tenantId) {
    SQLite::Statement q(_db,
                        "SELECT id, phone, status, type, nickname, tenant_id FROM accounts "
                        "WHERE tenant_id = ? ORDER BY id");
    q.bind(1, static_cast<int64_t>(tenantId));
    QList<DevAccount> out;
    while (q.executeStep()) out.append(readAccount(q));
    return out;
}

std::optional<DevAccount> DevDatabase::accountByPhone(const QString& phone) {
    SQLite::Statement q(
        _db, "SELECT id, phone, status, type, nickname, tenant_id FROM accounts WHERE phone = ?");
    q.bind(1, phone.toStdString());
    if (!q.executeStep()) return std::nullopt;
    return readAccount(q);
}

bool DevDatabase::passwordMatches(qint64 accountId, const QString& password) {
    SQLite::Statement q(_db, "SELECT password FROM accounts WHERE id = ?");
    q.bind(1, static_cast<int64_t>(accountId));
    return q.executeStep() &&
           QString::fromStdString(q.getColumn(0).getString()) == passwordDigest(password);
}

void DevDatabase::setNickname(qint64 accountId, const QString& nickname) {
    SQLite::Statement q(_db, "UPDATE accounts SET nickname = ? WHERE id = ?");
    q.bind(1, nickname.toStdString());
    q.bind(2, static_cast<int64_t>(accountId));
    q.exec();
}

void DevDatabase::setPassword(qint64 accountId, const QString& password) {
    SQLite::Statement q(_db, "UPDATE accounts SET password = ? WHERE id = ?");
    q.bind(1, passwordDigest(password).toStdString());
    q.bind(2, static_cast<int64_t>(accountId));
    q.exec();
}

void DevDatabase::setStatusAndType(qint64 accountId, int status, int type) {
    SQLite::Statement q(_db, "UPDATE accounts SET status = ?, type = ? WHERE id = ?");
    q.bind(1, status);
    q.bind(2, type);
    q.bind(3, static_cast<int64_t>(accountId));
    q.exec();
}

QString DevDatabase::issueToken(qint64 accountId) {
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).remove('-');
    SQLite::Statement q(_db, "INSERT INTO tokens (token, account_id) VALUES (?, ?)");
    q.bind(1, token.toStdString());
    q.bind(2, static_cast<int64_t>(accountId));
    q.exec();
    return token;
}

std::optional<qint64> DevDatabase::accountForToken(const QString& token) {
    if (token.isEmpty()) return std::nullopt;
    SQLite::Statement q(_db, "SELECT account_id FROM tokens WHERE token = ?");
    q.bind(1, token.toStdString());
    if (!q.executeStep()) return std::nullopt;
    return q.getColumn(0).getInt64();
}

void DevDatabase::revokeToken(const QString& token) {
    SQLite::Statement q(_db, "DELETE FROM tokens WHERE token = ?");
    q.bind(1, token.toStdString());
    q.exec();
}

}  // namespace devserver
