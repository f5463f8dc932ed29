#pragma once

#include <QWidget>
#include <memory>

#include "models/research/merged_results.h"
#include "widgets/snapshot/research_snapshot.h"

class QLabel;
class QVBoxLayout;

namespace client {

class ProjectStore;

// The floating panel of the day the overview reported: 350 wide, the day as its title with a
// closing cross, and a 500-high scrolling column of the day's results, summaries and keyword
// recognitions. UI thread.
class SubjectDayRecordsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SubjectDayRecordsPanel(QWidget* parent = nullptr);
    void showDay(const models::UserDetailMerge& records, const QString& title);
    QString title() const;
    int cardCount() const;

private:
    QLabel* _title;
    QVBoxLayout* _cards;
};

// The floating panel "用户手机端": 400 wide, as high as the window less 160, showing what the
// subject's phone shows (the research snapshot of the subject in its group and the selected
// project of `projects`), built from `snapshot` when first opened. UI thread.
class SubjectPhonePanel : public QWidget {
    Q_OBJECT
public:
    SubjectPhonePanel(qint64 userId, qint64 groupId, std::shared_ptr<ProjectStore> projects,
                      widgets::ResearchSnapshot::Services snapshot, QWidget* parent = nullptr);
    void toggle();

private:
    qint64 _userId;
    qint64 _groupId;
    std::shared_ptr<ProjectStore> _projects;
    widgets::ResearchSnapshot::Services _snapshotServices;
    QWidget* _snapshot = nullptr;
};

}  // namespace client
