#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "client/features/review/record/record_patient_pane.h"
#include "models/research/research_group.h"

class QComboBox;

namespace client {

class RecordPatientTable;

// "/records", "患者病历": the default task group menu in the app bar, the record list on the
// left and the shown patient ("病历详情") on the right. The groups load once (500 ms after
// they arrive when they had to be loaded); the last group flagged selected, else the first,
// becomes the project store's selected group. UI thread.
class RecordScreen : public QWidget {
    Q_OBJECT
public:
    // The detail pane's services, which the list shares.
    using Services = RecordPatientPane::Services;

    explicit RecordScreen(Services services, QWidget* parent = nullptr);

    QComboBox* groupMenu() const { return _groups; }
    RecordPatientTable* table() const { return _table; }
    RecordPatientPane* detail() const { return _detail; }

private:
    void refreshGroups(const QList<models::ResearchGroup>& groups);
    void showSelectedGroup();

    Services _services;
    QComboBox* _groups;
    RecordPatientTable* _table;
    RecordPatientPane* _detail;
};

}  // namespace client
