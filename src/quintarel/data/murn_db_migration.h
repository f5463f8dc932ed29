#pragma once

namespace velmora {
class AccountDatabase;
}

namespace quintarel {

// Creates and upgrades the personal agents' tables inside the account database: activities,
// memory versions, skills, chat sessions and messages with their trigram full-text index, and
// the dream runs with their events. The schema keeps its own version table,
// "murn_schema_version", one row per applied step; the current version is 7. Every value is a
// bound parameter and every table name comes from the fixed schema below. Runs on the UI
// thread before any repository of the package is built; statements run synchronously.
class MurnDbMigration {
public:
    static constexpr int kCurrentVersion = 7;

    // Applies the missing steps 1…7 in order, recording each, then makes sure the skills have
    // their display_name column (murn_schema_steps.h), that the full-text index uses the trigram
    // tokenizer (recreating and rebuilding it in one transaction when it does not) and that the
    // short-term index exists (murn_short_term_index.h), registering its tokenizer on the
    // connection. Throws framework::StateError when SQLite is older than 3.34 or lacks FTS5, and
    // SQLite::Exception (or StateError for a released handle) when a step fails; the version table
    // then names the last completed step and the next run resumes at the failed one.
    static void run(velmora::AccountDatabase& db);

    // True when the recorded version is at least 1; false otherwise and on any error, also when
    // the version table cannot be created.
    static bool isApplied(velmora::AccountDatabase& db);

private:
    static void _ensureVersionTable(velmora::AccountDatabase& db);
    // The largest recorded version; 0 when none is recorded or the query fails.
    static int _getVersion(velmora::AccountDatabase& db);
    static void _setVersion(velmora::AccountDatabase& db, int version);
};

}  // namespace quintarel
