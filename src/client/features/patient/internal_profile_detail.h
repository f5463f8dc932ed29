#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace framework {
class AuthStore;
}

namespace models {
class HospitalStore;
struct OraPatientProfile;
struct UserSubject;
}  // namespace models

namespace client {

class ProjectStore;
class ResearchRepository;
class ResearchStore;

// The "基本" tab of a subject who is also a hospital patient: the subject card (examiner and
// assistant with their change dialogs, subject and family information) and, while the hospital
// store holds a patient, the patient card (basic, body, inpatient, medical and visit
// information). The pencils of the examiner and the assistant show for an administrator and for
// the subject's examiner; a change asks first and then makes the returned subject the research
// store's subject. Phone numbers are masked for everybody but an administrator. Rebuilds when
// the subject, the patient, the signed-in user or the project members change. Without a
// subject it shows "暂无数据". Reads the signed-in user, the research store's subject, the project
// members and the hospital store's patient of its `Services`; changes go through the research
// repository. UI thread.
class InternalProfileDetail : public QWidget {
    Q_OBJECT
public:
    enum class Role { Examiner, Assistant };

    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<ResearchStore> research;
        std::shared_ptr<ResearchRepository> repository;
        std::shared_ptr<ProjectStore> projects;
        std::shared_ptr<models::HospitalStore> hospital;
    };

    InternalProfileDetail(std::function<void()> onEdit, Services services,
                          QWidget* parent = nullptr);
    ~InternalProfileDetail() override;

    // Whether the signed-in user may change the examiner and the assistant.
    bool canChangeRoles() const;
    // The item's value label by its label ("主试 ID", "手机号", "BMI", …); null when absent.
    QLabel* valueOf(const QString& label) const;
    QToolButton* rolePencil(Role role) const;
    QWidget* patientCard() const { return _patientCard; }
    QWidget* subjectHeader() const { return _subjectHeader; }

    // The change dialog of a role; the chosen member is confirmed before anything is sent.
    void showRoleDialog(Role role);
    // Sends the change after the confirmation (also reached from the dialog).
    void confirmRoleChange(Role role, qint64 userId);

private:
    void rebuild();
    QWidget* buildSubjectCard(const models::UserSubject& subject);
    QWidget* buildPatientCard(const models::OraPatientProfile& patient);

    std::function<void()> _onEdit;
    std::shared_ptr<framework::AuthStore> _auth;
    std::shared_ptr<ResearchStore> _research;
    std::shared_ptr<ResearchRepository> _repository;
    std::shared_ptr<ProjectStore> _projects;
    std::shared_ptr<models::HospitalStore> _hospital;
    QVBoxLayout* _column;
    QWidget* _patientCard = nullptr;
    QWidget* _subjectHeader = nullptr;
    QToolButton* _examinerPencil = nullptr;
    QToolButton* _assistantPencil = nullptr;
};

}  // namespace client
