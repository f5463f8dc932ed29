#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

class AccountDatabase;

// Owns the process's one handle of the account database: the account's own file
// ("<account dir>/<id>_v3.db") after initForAccount, the legacy file "velmora_legacy_v3.db" in
// the application's data folder (moved there from the cache directory where an earlier version
// left it) before any login and after resetAccount. The file is
// user-only, in the account's user-only folder; a damaged file is set aside and replaced by a
// fresh one (framework::openOwnSqliteDatabase). Every opening sets the WAL journal with
// synchronous=NORMAL, turns foreign keys on and runs the schema statements (all "IF NOT EXISTS"). A
// switch or a reset releases the handle for every holder and emits released(); holders ask
// database() again. Process-wide singleton, UI thread only.
class DatabaseHelper : public QObject {
    Q_OBJECT

public:
    static inline const QString kLegacyFileName = QStringLiteral("velmora_legacy_v3.db");

    static DatabaseHelper& instance();

    // The open handle, opening the current file on first use. A file that cannot be opened
    // throws; the next call tries the same file again.
    QCoro::Task<std::shared_ptr<AccountDatabase>> database();
    // Switches to the account's file (creating its folder user-only); nothing happens when that
    // file is open already.
    QCoro::Task<> initForAccount(QString accountId);
    // Releases the handle and points at the legacy file again; nothing when nothing is set.
    QCoro::Task<> resetAccount();

    // Stores the workspace map (its JSON form, "id" required) under the account (NULL for
    // none), replacing the row of that id. Failures are logged and rethrown.
    QCoro::Task<> upsertWorkspaceRegistry(framework::Json workspace,
                                          std::optional<QString> accountId);
    // The stored maps of the account, or of every account without one; an empty list, after an
    // error line, when the query or any row fails.
    QCoro::Task<QList<framework::Json>> queryWorkspaceRegistry(std::optional<QString> accountId);

    std::optional<QString> accountDatabasePath() const { return _accountDatabasePath; }

    // Releases the handle and forgets the account (tests).
    void resetForTesting();

Q_SIGNALS:
    // The handle that holders kept is released; it throws from now on.
    void released();

private:
    DatabaseHelper() = default;
    std::shared_ptr<AccountDatabase> openCurrent();
    void releaseHandle();

    std::shared_ptr<AccountDatabase> _handle;
    std::optional<QString> _accountDatabasePath;
};

}  // namespace velmora
