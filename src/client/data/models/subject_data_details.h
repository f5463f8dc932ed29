#pragma once

#include <QList>
#include <QString>
#include <variant>

#include "framework/core/json/json.h"
#include "models/report/user_report.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace client {

// One record of a subject's merged, day-grouped view.
using SubjectDataRecord = std::variant<models::UserQuiz, models::UserSummary, models::UserReport>;

// The creation time (epoch ms) of a merged record.
qint64 createTimeOf(const SubjectDataRecord& record);

// One day of the merged view: its label and that day's records, newest first.
struct SubjectDataDetailNavList {
    QString text;
    QList<SubjectDataRecord> list;
    bool operator==(const SubjectDataDetailNavList&) const = default;
};

// The full lists of one subject's questionnaire results, AI summaries and reports, with the
// merged view the subject detail screens show. The three lists are required arrays of objects
// (fromJson throws JsonTypeError naming the key); only they are serialised.
struct SubjectDataDetails {
    QList<models::UserQuiz> quizList;
    QList<models::UserSummary> summaryList;
    QList<models::UserReport> reportList;
    QList<SubjectDataRecord> mergedList;      // empty until resetList
    QList<SubjectDataDetailNavList> navList;  // empty until resetList

    bool isEmpty() const {
        return quizList.isEmpty() && summaryList.isEmpty() && reportList.isEmpty();
    }

    // Rebuilds mergedList (all records, newest first; equal times keep quiz, summary, report and
    // reply order) and navList (one entry per local day labelled "yyyy 年 MM 月 dd 日", newest
    // day first; records without a time last under "/"). Does nothing when isEmpty.
    void resetList();

    static SubjectDataDetails fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const SubjectDataDetails&) const = default;
};

}  // namespace client
