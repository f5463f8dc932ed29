#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;

namespace client {

class ExportController;
class TurningArrow;

// "被试列表": a header with the selected count and "收起"/"展开" (its arrow turns and the body's
// height animates over 300 ms), then the enrolment filter bar (once a project is chosen), the
// search field (Enter searches; its clear mark empties it and searches; typing alone searches
// nothing), "全选"/"取消全选" and the subject cards (a model view painting only visible cards; a
// tap, or Space or Enter on the keyboard's ringed card, selects or deselects one).
// Scrolling to the end asks for the next page, and so does each refresh while more pages exist.
// Refreshed from the controller by refresh(). UI thread.
class SubjectListCard : public QWidget {
    Q_OBJECT
public:
    explicit SubjectListCard(QWidget* parent = nullptr);
    void refresh(const ExportController& controller, bool enabled);

    QLineEdit* searchField() const { return _search; }
    QListView* list() const { return _list; }
    QPushButton* selectAllButton() const { return _selectAll; }
    QPushButton* toggleButton() const { return _toggle; }
    bool isExpanded() const { return _expanded; }
    // Placed left of the search field; shown while a project is chosen.
    void setFilterBar(QWidget* bar);
    // Shown once failed pages stopped the paging.
    QPushButton* retryButton() const { return _retry; }

Q_SIGNALS:
    void searchRequested(const QString& text);
    void subjectToggled(qint64 subjectId, bool selected);
    void selectAllRequested();
    void moreRequested();
    void retryRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setExpanded(bool expanded);
    // Reports the toggle of an enabled card; the card shows it when the page refreshes.
    void flip(const QModelIndex& index);
    // Asks for the next page while more exist.
    void askForMore();

    QLabel* _badge;
    QPushButton* _toggle;
    TurningArrow* _arrow;
    QWidget* _body;
    QHBoxLayout* _filters;
    QWidget* _filterBar = nullptr;
    QLineEdit* _search;
    QPushButton* _selectAll;
    QLabel* _notice;
    QWidget* _moreSpinner;
    QListView* _list;
    QPushButton* _retry;
    QStandardItemModel* _model;
    bool _refreshing = false;
    bool _hasMore = false;
    bool _expanded = true;
    bool _selectAllEnabled = true;
};

}  // namespace client
