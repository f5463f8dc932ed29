#pragma once

#include <QWidget>
#include <memory>

#include "models/hospital/ads_patient_detail.h"

class QPushButton;
class QVBoxLayout;

namespace framework {
class AuthStore;
class StarRating;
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
// discharges. A spinner while the store loads, "尚未选中" without a patient. Rebuilt when the
// store's patient or loading flag, the account's type or the selected task group changes.
// Stars and codes are changed in the shown record; a reply about another patient than the one
// shown is dropped. UI thread.
class AdsPatientDetail : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<ProjectStore> projects;
        std::shared_ptr<ResearchStore> research;
        std::shared_ptr<ResearchApi> api;
        std::shared_ptr<TaskBoardApi> taskBoards;
    };

    explicit AdsPatientDetail(Services services, QWidget* parent = nullptr);

    // What the pane shows, for tests.
    bool isEditingCode() const { return _editingCode; }
    framework::TextEditingController* codeText() const { return _codeText; }
    QPushButton* codeButton() const { return _codeButton; }
    QPushButton* cancelCodeButton() const { return _cancelCode; }
    framework::StarRating* stars() const { return _stars; }

    // The actions of the header, as their buttons run them.
    void editOrSaveCode();
    void cancelCode();
    void rate(int value);

private:
    void rebuild();
    QWidget* header(const models::AdsPatientDetail& detail);
    QWidget* admissionBlock(int index, const models::OdsPatientAdmission& admission);
    // Changes the shown record in the store.
    void changeShown(const std::function<void(models::AdsPatientDetail&)>& change);
    void reload(const QString& empi, qint64 admissionId);

    Services _services;
    bool _editingCode = false;
    framework::TextEditingController* _codeText;
    QVBoxLayout* _body;
    QPushButton* _codeButton = nullptr;
    QPushButton* _cancelCode = nullptr;
    framework::StarRating* _stars = nullptr;
};

}  // namespace client
