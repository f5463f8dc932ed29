#pragma once

#include <QCoroTask>
#include <QString>

namespace velmora {

struct ZareveSourceBundle;
class ZareveValidationReport;

// The number of rows compiled from each source file (bindings are not counted).
struct ZareveCompileResult {
    int resourceCount = 0;
    int relationCount = 0;
    int ruleCount = 0;
    int evidenceDocumentCount = 0;
    int evidenceSectionCount = 0;
    bool operator==(const ZareveCompileResult&) const = default;
};

// Compiles a valid source bundle into a new "zareve.db" in one transaction and proves it with
// the snapshot check. A failure after the file was opened deletes it.
class ZareveDatabaseCompiler {
public:
    // The whole compile runs in one worker job with a connection of its own. Throws
    // framework::FormatError for a bundle with errors, IoError when the file exists, the database
    // library's error or ZareveDatabaseIntegrityException otherwise.
    QCoro::Task<ZareveCompileResult> compile(ZareveSourceBundle bundle, QString databasePath) const;

    // Where compileNow runs the snapshot check: on its own connection before it returns, or
    // left to a caller that reopens the closed file and runs it there (the release writer), so
    // the check that reads the whole file runs once.
    enum class SnapshotCheck { beforeReturn, byCaller };

    // The same, synchronously on the calling thread, with the bundle's validation report
    // already made.
    static ZareveCompileResult compileNow(const ZareveSourceBundle& bundle,
                                          const ZareveValidationReport& report,
                                          const QString& databasePath,
                                          SnapshotCheck check = SnapshotCheck::beforeReturn);
};

}  // namespace velmora
