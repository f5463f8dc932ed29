#pragma once

#include <SQLiteCpp/Database.h>

#include <QString>
#include <memory>

namespace framework {

// One of the application's local SQLite files, "<directory>/<fileName>", holding one table that
// is created when missing. The file opens at open() or at the first operation, whichever comes
// first, so an operation issued before the start-up open still finds its table. A file that
// cannot be opened throws IoError naming it, at open() and again at every later operation.
// The files hold health data in clear, so they are kept readable by the user only. One thread
// (the UI thread) uses a given file.
class LocalDatabase {
public:
    // Where a file lies when no directory is given: what it holds is the user's (the data
    // folder, a file an earlier version left in the cache directory moved there first), or can
    // be rebuilt (the cache directory).
    enum class Holds { userData, rebuildable };

    LocalDatabase(QString fileName, const char* createStatement, QString directory = {},
                  Holds holds = Holds::userData);

    void open();
    bool isOpen() const { return _db != nullptr; }
    QString fileName() const { return _fileName; }
    QString path() const;

    // The open handle; opens the file first when needed.
    SQLite::Database& db();

private:
    QString _fileName;
    const char* _createStatement;
    QString _directory;
    Holds _holds;
    std::unique_ptr<SQLite::Database> _db;
};

}  // namespace framework
