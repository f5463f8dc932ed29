#pragma once

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/platform/star_rating.h"
#include "models/hospital/ads_patient_detail.h"

class QVBoxLayout;

namespace framework {
class AuthStore;
class KeyedCards;
class VirtualMasonryGrid;
class TextEditingController;
}  // namespace framework

namespace client {

class ProjectStore;
class ResearchApi;
class ResearchStore;
class TaskBoardApi;

// The record browser's side pane: the research store's shown patient (adsPatientDetailTmp)
// with its header, editable diagnosis code and expert stars, one block per admission (record
// text, diagnoses, task boards, "对比" and, for administrators, a copy button) and the
// discharges, as rows of a virtualised list (a patient may have many admissions, each with many
// cards). A spinner while the store loads, "尚未选中" without a patient. The rows are made again
// when the store's patient or loading flag, the account's type or the selected task group
// changes; the list keeps its place.
// Stars and codes are changed in the shown record; a reply about another patient than the one
// shown is dropped. UI thread.
class RecordPatientPane : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<ProjectStore> projects;
        std::shared_ptr<ResearchStore> research;
        std::shared_ptr<ResearchApi> api;
        std::shared_ptr<TaskBoardApi> taskBoards;
    };

    explicit RecordPatientPane(Services services, QWidget* parent = nullptr);

    // What the pane shows, for tests.
    bool isEditingCode() const { return _editingCode; }
    framework::TextEditingController* codeText() const { return _codeText; }
    QPushButton* codeButton() const { return _codeButton; }
    QPushButton* cancelCodeButton() const { return _cancelCode; }
    framework::StarRating* stars() const { return _stars; }
    // The rows, keyed "header", "admission:<i>", "diagnoses:<i>:<j>", "tasks:<i>",
    // "task:<i>:<j>", "admissionsEnd", "discharges", "discharge:<k>" and "dischargesEnd".
    framework::VirtualMasonryGrid* rows() const { return _rows; }

    // The actions of the header, as their buttons run them.
    void editOrSaveCode();
    void cancelCode();
    void rate(int value);

private:
    void rebuild();
    QWidget* header(const models::AdsPatientDetail& detail);
    // Appends the rows of one admission: its title and text, diagnoses and task boards.
    void addAdmissionRows(int index, const models::OdsPatientAdmission& admission);
    void addRow(const QString& key, std::function<QWidget*()> make);
    // Changes the shown record in the store.
    void changeShown(const std::function<void(models::AdsPatientDetail&)>& change);
    void reload(const QString& empi, qint64 admissionId);

    Services _services;
    bool _editingCode = false;
    framework::TextEditingController* _codeText;
    QVBoxLayout* _body;
    framework::VirtualMasonryGrid* _rows;
    framework::KeyedCards* _cards;
    // Each row's key and what it is made from, by the entry's source.
    QStringList _keys;
    QList<std::function<QWidget*()>> _makers;
    quint64 _revision = 0;
    // The header's widgets while its row is live.
    QPointer<QPushButton> _codeButton;
    QPointer<QPushButton> _cancelCode;
    QPointer<framework::StarRating> _stars;
};

}  // namespace client
