#pragma once

namespace velmora {

class AccountDatabase;

// Turns foreign keys on and creates the account database's ten tables and twenty indexes when
// missing. Throws SQLite::Exception.
void createAccountDatabaseSchema(AccountDatabase& database);

}  // namespace velmora
