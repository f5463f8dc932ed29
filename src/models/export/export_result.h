#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace models {

// All raw records of one subject fetched for an export; written to JSON only.
struct MultiSourceData {
    qint64 twinId = -1;  // -1 when gathered by user account
    qint64 userId = -1;
    QString nickname;
    QString code;
    QList<UserQuiz> quizList;
    QList<UserSummary> summaryList;
    std::optional<framework::Json> healthDataList;   // a list, null unless a caller sets it
    std::optional<framework::Json> patientDataList;  // likewise

    framework::Json toJson() const;
};

// The outcome of one export; written to JSON only.
struct ExportResult {
    bool success = false;
    std::optional<QString> filePath;
    qint64 fileSize = 0;
    qint64 recordCount = 0;
    std::optional<QString> errorMessage;
    qint64 durationMs = 0;
    // The user closed the save dialog without choosing a file: nothing was written and nothing
    // failed. Not in the JSON form.
    bool cancelled = false;
    // What the file lacks of the table, one line each; shown to the user, not in the JSON form.
    QStringList warnings;

    framework::Json toJson() const;
    bool operator==(const ExportResult&) const = default;
};

}  // namespace models
