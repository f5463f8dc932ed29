#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;

namespace client {

class ExportController;

// The subjects of the chosen project and group: a search field, "入组" chips for the enrolment
// window, "全选"/"取消全选" and the subject list (a model view: only visible rows are drawn),
// each row a checkable "name · age岁 · gender · number". Scrolling to the end asks for the next
// page. Refreshed from the controller by refresh(). UI thread.
class SubjectListCard : public QWidget {
    Q_OBJECT
public:
    explicit SubjectListCard(QWidget* parent = nullptr);
    void refresh(const ExportController& controller, bool enabled);

    QLineEdit* searchField() const { return _search; }
    QListView* list() const { return _list; }
    QPushButton* selectAllButton() const { return _selectAll; }
    QPushButton* startChip() const { return _start; }
    QPushButton* endChip() const { return _end; }
    // Shown once failed pages stopped the paging.
    QPushButton* retryButton() const { return _retry; }

Q_SIGNALS:
    void searchRequested(const QString& text);
    void subjectToggled(qint64 subjectId, bool selected);
    void selectAllRequested();
    void moreRequested();
    void retryRequested();
    void startChipClicked();
    void endChipClicked();
    void enrolmentCleared();

private:
    QLineEdit* _search;
    QPushButton* _selectAll;
    QPushButton* _start;
    QPushButton* _end;
    QPushButton* _clear;
    QLabel* _notice;
    QListView* _list;
    QPushButton* _retry;
    QStandardItemModel* _model;
    bool _refreshing = false;
    bool _hasMore = false;
};

}  // namespace client
