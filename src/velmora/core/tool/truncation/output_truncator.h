#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

using framework::Json;
class VFSContext;

struct TruncationResult {
    QString content;
    bool truncated = false;
    // Absent when nothing was cut; empty when the full text could not be saved.
    std::optional<QString> outputPath;

    // {"content", "truncated"} and "outputPath" when present.
    Json toJson() const;
};

// Keeps a tool's answer within 10,000 lines and 102,400 characters (UTF-16 code units, a line
// break counting as one): a longer text keeps the whole lines that fit both bounds, the full
// text is saved where the model can read it again, and a notice says what was cut and where the
// full text is. With an initialised VFS context the file goes to that context's "temp://"
// folder and the notice names it virtually; otherwise it goes to a folder of the application's
// cache that only the user can read, from which files older than seven days are removed when a
// truncator is made. Names are "tool_output_<epoch ms>.txt", then "_2", "_3", … when taken.
// A file that cannot be saved never fails the truncation. UI thread; the files are written on
// a worker thread.
class OutputTruncator {
public:
    static constexpr int maxLines = 10000;
    static constexpr int maxChars = 102400;
    static constexpr int keepDays = 7;

    // `privateFolder` defaults to "<cache>/tool_outputs".
    explicit OutputTruncator(QString privateFolder = defaultPrivateFolder());

    static QString defaultPrivateFolder();

    QCoro::Task<TruncationResult> truncate(QString text,
                                           std::shared_ptr<VFSContext> vfs = nullptr) const;

    // Removes files of the private folder last changed before `now` minus seven days; answers
    // how many went.
    QCoro::Task<int> removeOldOutputs(QDateTime now = QDateTime::currentDateTime()) const;

private:
    QString _privateFolder;
};

}  // namespace velmora
