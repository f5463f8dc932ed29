#include "velmora/data/storage/account_database_schema.h"

#include <QLoggingCategory>

#include "velmora/data/storage/account_database.h"

Q_LOGGING_CATEGORY(lcAccountSchema, "velmora.storage")

namespace velmora {

namespace {

constexpr const char* kTables[] = {
    "CREATE TABLE IF NOT EXISTS patients (id TEXT PRIMARY KEY, name TEXT NOT NULL, "
    "type TEXT NOT NULL, medical_record_no TEXT, study_id TEXT, gender TEXT, birth_date TEXT, "
    "phone TEXT, email TEXT, address TEXT, emergency_contact TEXT, emergency_phone TEXT, "
    "allergies TEXT, medications TEXT, diagnoses TEXT, created_at INTEGER NOT NULL, "
    "updated_at INTEGER NOT NULL, is_active INTEGER NOT NULL DEFAULT 1, notes TEXT, tags TEXT)",
    "CREATE TABLE IF NOT EXISTS patient_demographics (id TEXT PRIMARY KEY, "
    "patient_id TEXT NOT NULL, occupation TEXT, education TEXT, marital_status TEXT, "
    "income_level TEXT, insurance_type TEXT, "
    "FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS patient_medical_info (id TEXT PRIMARY KEY, "
    "patient_id TEXT NOT NULL, blood_type TEXT, height REAL, weight REAL, allergies TEXT, "
    "medications TEXT, diagnoses TEXT, surgeries TEXT, family_history TEXT, "
    "FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS tasks (id TEXT PRIMARY KEY, patient_id TEXT NOT NULL, "
    "title TEXT NOT NULL, type TEXT NOT NULL, status TEXT NOT NULL, priority INTEGER NOT NULL, "
    "description TEXT, progress REAL NOT NULL DEFAULT 0.0, tags TEXT, "
    "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, completed_at INTEGER, "
    "estimated_hours REAL, actual_hours REAL, assigned_to TEXT, "
    "is_archived INTEGER NOT NULL DEFAULT 0, notes TEXT, "
    "FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS task_configs (id TEXT PRIMARY KEY, task_id TEXT NOT NULL, "
    "config_key TEXT NOT NULL, config_value TEXT, "
    "FOREIGN KEY (task_id) REFERENCES tasks(id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS task_outputs (id TEXT PRIMARY KEY, task_id TEXT NOT NULL, "
    "type TEXT NOT NULL, title TEXT NOT NULL, description TEXT, content TEXT, file_path TEXT, "
    "metadata TEXT, created_at INTEGER NOT NULL, "
    "FOREIGN KEY (task_id) REFERENCES tasks(id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS task_history (id TEXT PRIMARY KEY, task_id TEXT NOT NULL, "
    "action TEXT NOT NULL, from_status TEXT, to_status TEXT, description TEXT, "
    "created_at INTEGER NOT NULL, created_by TEXT, "
    "FOREIGN KEY (task_id) REFERENCES tasks(id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS messages (id TEXT PRIMARY KEY, task_id TEXT NOT NULL, "
    "role TEXT NOT NULL, content TEXT NOT NULL, timestamp INTEGER NOT NULL, provider_id TEXT, "
    "model_id TEXT, tokens_used INTEGER, metadata TEXT, "
    "FOREIGN KEY (task_id) REFERENCES tasks(id) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS workspace_files (id TEXT PRIMARY KEY, name TEXT NOT NULL, "
    "path TEXT NOT NULL, type TEXT NOT NULL, mime_type TEXT, size INTEGER, "
    "is_directory INTEGER NOT NULL DEFAULT 0, task_id TEXT, patient_id TEXT, "
    "created_at INTEGER NOT NULL, modified_at INTEGER, content TEXT, preview_url TEXT, "
    "thumbnail_url TEXT, tags TEXT, is_ai_generated INTEGER NOT NULL DEFAULT 0, metadata TEXT, "
    "FOREIGN KEY (task_id) REFERENCES tasks(id) ON DELETE SET NULL, "
    "FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE SET NULL)",
    ("CREATE TABLE IF NOT EXISTS workspaces (id TEXT PRIMARY KEY, account_id TEXT, "
     "client_user_id INTEGER, client_archive_id INTEGER, data TEXT NOT NULL)"),
};

constexpr const char* kWorkspaceIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idx_workspaces_account_id ON workspaces(account_id)",
    "CREATE INDEX IF NOT EXISTS idx_workspaces_client ON workspaces(client_user_id, "
    "client_archive_id)",
};

constexpr const char* kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idx_patients_name ON patients(name)",
    "CREATE INDEX IF NOT EXISTS idx_patients_type ON patients(type)",
    "CREATE INDEX IF NOT EXISTS idx_patients_created_at ON patients(created_at)",
    "CREATE INDEX IF NOT EXISTS idx_tasks_patient_id ON tasks(patient_id)",
    "CREATE INDEX IF NOT EXISTS idx_tasks_status ON tasks(status)",
    "CREATE INDEX IF NOT EXISTS idx_tasks_type ON tasks(type)",
    "CREATE INDEX IF NOT EXISTS idx_tasks_created_at ON tasks(created_at)",
    "CREATE INDEX IF NOT EXISTS idx_tasks_updated_at ON tasks(updated_at)",
    "CREATE INDEX IF NOT EXISTS idx_task_outputs_task_id ON task_outputs(task_id)",
    "CREATE INDEX IF NOT EXISTS idx_task_outputs_type ON task_outputs(type)",
    "CREATE INDEX IF NOT EXISTS idx_task_history_task_id ON task_history(task_id)",
    "CREATE INDEX IF NOT EXISTS idx_task_history_created_at ON task_history(created_at)",
    "CREATE INDEX IF NOT EXISTS idx_messages_task_id ON messages(task_id)",
    "CREATE INDEX IF NOT EXISTS idx_messages_timestamp ON messages(timestamp)",
    "CREATE INDEX IF NOT EXISTS idx_workspace_files_task_id ON workspace_files(task_id)",
    "CREATE INDEX IF NOT EXISTS idx_workspace_files_patient_id ON workspace_files(patient_id)",
    "CREATE INDEX IF NOT EXISTS idx_workspace_files_type ON workspace_files(type)",
    "CREATE INDEX IF NOT EXISTS idx_workspace_files_path ON workspace_files(path)",
};

}  // namespace

void createAccountDatabaseSchema(AccountDatabase& database) {
    qCInfo(lcAccountSchema) << "Creating database tables";
    database.execute("PRAGMA foreign_keys = ON");
    for (const char* sql : kTables) database.execute(sql);
    for (const char* sql : kWorkspaceIndexes) database.execute(sql);
    for (const char* sql : kIndexes) database.execute(sql);
    qCInfo(lcAccountSchema) << "Database indexes created successfully";
    qCInfo(lcAccountSchema) << "Database tables created successfully";
}

}  // namespace velmora
