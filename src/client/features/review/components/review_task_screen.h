#pragma once

#include <QWidget>

namespace client {

class ReviewTaskPatientDetail;
class ReviewTaskTable;

// The page of the scoring and dialogue task screens: the title, the task table filling the
// width and the chosen patient ("病历详情") in a side pane of 0.4 of the window, at least 300
// and at most `maxSide` wide. Holds nothing itself: what it shows lives in the task's store.
// UI thread.
class ReviewTaskScreen : public QWidget {
    Q_OBJECT
public:
    ReviewTaskScreen(const QString& title, ReviewTaskTable* table, ReviewTaskPatientDetail* detail,
                     double maxSide, QWidget* parent = nullptr);

    ReviewTaskTable* table() const { return _table; }
    ReviewTaskPatientDetail* detail() const { return _detail; }

private:
    ReviewTaskTable* _table;
    ReviewTaskPatientDetail* _detail;
};

}  // namespace client
