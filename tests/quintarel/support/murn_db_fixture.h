#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "support/temp_dir_fixture.h"

namespace velmora {
class AccountDatabase;
}

namespace quintarel_testing {

// A real SQLite account file in the test's temporary folder.
class MurnDbTest : public testing_support::TempDirTest {
protected:
    void SetUp() override;
    // Opens (creating) the file of that name in the folder as `db`, in WAL mode with NORMAL sync
    // and foreign keys on, as the account file runs.
    void openFile(const QString& name);

    // Builds a database at `version` the way the migration left it: steps 1…version, each
    // recorded in the version table.
    void buildAtVersion(int version);
    // The first column of every row, as text.
    QStringList column(const char* sql);
    qint64 count(const char* table);
    // The names of the tables a table's foreign keys name.
    QStringList foreignKeyTargets(const char* table);

    std::shared_ptr<velmora::AccountDatabase> db;
};

}  // namespace quintarel_testing
