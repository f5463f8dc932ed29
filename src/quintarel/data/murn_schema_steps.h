#pragma once

namespace velmora {
class AccountDatabase;
}

namespace quintarel {

// The seven steps of the personal agents' schema, as MurnDbMigration applies them; a step
// records nothing in the version table. Step 1 creates the tables with the old "murns" parent,
// 2 adds the skills' market columns, 3 makes the skill-name index partial, 4 fixes the type of
// two "murns" columns, 5 removes "murns" and every foreign key to it (in one transaction),
// 6 adds the dream tables and 7 their sync columns. Steps 2, 3 and 7 ignore the failure of
// each statement; the others throw SQLite::Exception.
void applyMurnSchemaStep(velmora::AccountDatabase& db, int step);

// The step's label for the log ("full Murn schema", …); step is 1…7.
const char* murnSchemaStepLabel(int step);

// The skills' column display_name (TEXT, null for skills made here: the market listing's title
// of an installed market skill), added when missing. Outside the numbered steps.
void ensureSkillDisplayNameColumn(velmora::AccountDatabase& db);

// The trigram index murn_messages_fts over murn_messages with its insert, delete and update
// triggers, each when missing.
void createMurnMessagesFtsIndex(velmora::AccountDatabase& db);

}  // namespace quintarel
