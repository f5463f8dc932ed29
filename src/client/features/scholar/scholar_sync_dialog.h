#pragma once

#include <QCoroTask>
#include <QWidget>

#include "client/features/scholar/scholar_sync_store.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace framework {
class VirtualListView;
}

namespace client {

class ScholarSyncRowDelegate;

// The data sync dialog's content (760 × 560): the project's groups beside the subjects of the
// chosen one, each with its sync status, over its own store. The store's start-up runs right
// after construction; closing the dialog detaches the store, while its job goes on.
class ScholarSyncDialog : public QWidget {
    Q_OBJECT

public:
    ScholarSyncDialog(ScholarSyncStore::Services services,
                      ScholarSyncStore::BindingResolver resolveBinding, QWidget* parent = nullptr);
    ~ScholarSyncDialog() override;

    ScholarSyncStore* store() const { return _store; }
    QLabel* errorBanner() const { return _error; }
    QPushButton* syncListButton() const { return _syncList; }
    QLabel* progressLine() const { return _progress; }
    QLabel* countLabel() const { return _count; }
    framework::VirtualListView* subjectList() const { return _list; }
    // The group tiles, "全部被试" (group 0) first.
    QList<QPushButton*> groupTiles() const;

Q_SIGNALS:
    void closeRequested();

private:
    QWidget* buildGroupPane();
    QWidget* buildSubjectPane();
    void showLoading();
    void showError();
    void showGroups();
    void showSubjects();
    void showProgress();

    ScholarSyncStore* _store;
    QToolButton* _close;
    QLabel* _error;
    QStackedWidget* _body;
    QVBoxLayout* _groupTiles;
    QLabel* _count;
    QLabel* _progress;
    QPushButton* _syncList;
    QStackedWidget* _listStack;
    framework::VirtualListView* _list;
    ScholarSyncRowDelegate* _delegate;
};

// Opens the dialog over the window of `context` and completes once it has closed; a click
// outside it, Escape or its close button closes it.
QCoro::Task<> showScholarSyncDialog(QWidget* context, ScholarSyncStore::Services services,
                                    ScholarSyncStore::BindingResolver resolveBinding);

}  // namespace client
