#include "client/features/patient/internal_profile_detail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/research_repository.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "framework/config/application.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "models/hospital/torvanel/ora_patient_profile.h"
#include "models/research/user_subject.h"
#include "models/stores/hospital_store.h"

namespace client {

namespace {

const QColor kProfileMain(0xFF438AFF);

QString valueOr(const std::optional<QString>& text, const QString& fallback) {
    return text && !text->isEmpty() ? *text : fallback;
}

QString numberOr(const std::optional<qint64>& value, const QString& fallback) {
    return value ? QString::number(*value) : fallback;
}

QString roleName(InternalProfileDetail::Role role) {
    return role == InternalProfileDetail::Role::Examiner ? QStringLiteral("主试")
                                                         : QStringLiteral("助理");
}

// A chip of an icon, a grey label and its value.
QWidget* infoItem(const QString& icon, const QString& label, const QString& value,
                  QToolButton* trailing = nullptr) {
    auto* chip = new QWidget;
    chip->setObjectName(QStringLiteral("infoItem"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(
        QStringLiteral("#infoItem { background: #fafafa; border: 1px solid "
                       "#eeeeee; border-radius: 8px; }"));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    auto* picture = new QLabel(chip);
    picture->setPixmap(framework::kitIcon(icon, Qt::gray, 14).pixmap(14, 14));
    row->addWidget(picture);
    auto* name = new QLabel(label, chip);
    name->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    row->addWidget(name);
    auto* shown = new QLabel(value, chip);
    shown->setObjectName(QStringLiteral("value:") + label);
    shown->setStyleSheet(QStringLiteral("color: #424242; font-size: 13px; font-weight: 500;"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(shown);
    if (trailing) row->addWidget(trailing);
    return chip;
}

// A bold title above items that wrap.
QWidget* infoSection(const QString& title, const QList<QWidget*>& items) {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title, section);
    heading->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold;"));
    column->addWidget(heading);
    auto* flowHost = new QWidget(section);
    auto* flow = new framework::FlowLayout(8, 8, flowHost);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QWidget* item : items) flow->addWidget(item);
    column->addWidget(flowHost);
    return section;
}

// The tinted header band of a card: the sex badge, the name and a grey line.
QWidget* cardHeader(bool female, const QString& name, const QString& line,
                    QToolButton* trailing = nullptr) {
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("cardHeader"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setProperty("female", female);
    band->setStyleSheet(QStringLiteral("#cardHeader { background: %1; border-top-left-radius: "
                                       "12px; border-top-right-radius: 12px; }")
                            .arg(female ? QStringLiteral("#fce4ec") : QStringLiteral("#e3f2fd")));
    auto* row = new QHBoxLayout(band);
    auto* badge = new QLabel(female ? QStringLiteral("♀") : QStringLiteral("♂"), band);
    badge->setObjectName(QStringLiteral("genderIcon"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(36, 36);
    badge->setStyleSheet(QStringLiteral("color: white; font-size: 20px; border-radius: 8px; "
                                        "background: %1;")
                             .arg(female ? QStringLiteral("#ec407a") : QStringLiteral("#42a5f5")));
    row->addWidget(badge);
    auto* lines = new QVBoxLayout;
    auto* title = new QLabel(name, band);
    title->setObjectName(QStringLiteral("cardName"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    lines->addWidget(title);
    auto* sub = new QLabel(line, band);
    sub->setObjectName(QStringLiteral("cardLine"));
    sub->setStyleSheet(QStringLiteral("color: grey; font-size: 13px;"));
    lines->addWidget(sub);
    row->addLayout(lines, 1);
    if (trailing) row->addWidget(trailing);
    return band;
}

QWidget* profileCard(QWidget* header, const QList<QWidget*>& sections, const QString& name) {
    auto* box = new QWidget;
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 12px; }").arg(name));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(16);
    column->addWidget(header);
    for (QWidget* section : sections) {
        section->setContentsMargins(12, 0, 12, 0);
        column->addWidget(section);
    }
    return box;
}

QToolButton* pencil(QObject* context, std::function<void()> action, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(framework::kitIcon(QStringLiteral("edit"), kProfileMain, 16));
    QObject::connect(button, &QToolButton::clicked, context, std::move(action));
    return button;
}

// A member row of the change dialog; a click closes the dialog with the member's id.
class MemberRow : public QWidget {
public:
    MemberRow(const research::ResearchMember& member, bool current, const QString& role)
        : _userId(member.userId), _current(current) {
        setObjectName(QStringLiteral("member:%1").arg(member.userId));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: #f5f5f5; border-radius: 8px;"));
        auto* row = new QHBoxLayout(this);
        auto* lines = new QVBoxLayout;
        lines->addWidget(new QLabel(QString::number(member.userId), this));
        auto* name = new QLabel(member.userName, this);
        name->setStyleSheet(QStringLiteral("color: grey;"));
        lines->addWidget(name);
        row->addLayout(lines, 1);
        if (current) row->addWidget(new QLabel(QStringLiteral("当前") + role, this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QWidget::mouseReleaseEvent(event);
        if (_current || event->button() != Qt::LeftButton) return;
        framework::CommonAlertDialog::popDialog(window(), _userId);
    }

private:
    qint64 _userId;
    bool _current;
};

}  // namespace

InternalProfileDetail::InternalProfileDetail(std::function<void()> onEdit, Services services,
                                             QWidget* parent)
    : QWidget(parent),
      _onEdit(std::move(onEdit)),
      _auth(std::move(services.auth)),
      _research(std::move(services.research)),
      _repository(std::move(services.repository)),
      _projects(std::move(services.projects)),
      _hospital(std::move(services.hospital)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    _column = new QVBoxLayout(body);
    _column->setContentsMargins(16, 16, 16, 16);
    _column->setSpacing(16);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    const auto again = [this] { rebuild(); };
    connect(_research.get(), &ResearchStore::userSubjectChanged, this, again);
    connect(_hospital.get(), &models::HospitalStore::oraPatientProfileChanged, this, again);
    connect(_auth.get(), &framework::AuthStore::userIdChanged, this, again);
    connect(_auth.get(), &framework::AuthStore::userTypeChanged, this, again);
    connect(_projects.get(), &ProjectStore::projectMembersChanged, this, again);
    rebuild();
}

InternalProfileDetail::~InternalProfileDetail() = default;

bool InternalProfileDetail::canChangeRoles() const {
    const auto& subject = _research->userSubject();
    return _auth->isAdminOrSuper() || (subject && subject->researchId == _auth->userId());
}

QLabel* InternalProfileDetail::valueOf(const QString& label) const {
    return findChild<QLabel*>(QStringLiteral("value:") + label);
}

QToolButton* InternalProfileDetail::rolePencil(Role role) const {
    return role == Role::Examiner ? _examinerPencil : _assistantPencil;
}

void InternalProfileDetail::rebuild() {
    while (QLayoutItem* item = _column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _patientCard = nullptr;
    _subjectHeader = nullptr;
    _examinerPencil = nullptr;
    _assistantPencil = nullptr;
    const auto& subject = _research->userSubject();
    if (!subject) {
        _column->addWidget(new framework::Empty(QStringLiteral("暂无数据")));
        return;
    }
    _column->addWidget(buildSubjectCard(*subject));
    if (const auto& patient = _hospital->oraPatientProfile()) {
        _patientCard = buildPatientCard(*patient);
        _column->addWidget(_patientCard);
    }
    _column->addStretch(1);
}

QWidget* InternalProfileDetail::buildSubjectCard(const models::UserSubject& s) {
    const qint64 me = _auth->userId();
    const bool admin = _auth->isAdminOrSuper();
    auto* edit = pencil(
        this,
        [this] {
            if (_onEdit) _onEdit();
        },
        QStringLiteral("editSubject"));
    _subjectHeader = cardHeader(s.gender == 2, s.name,
                                QStringLiteral("ID: %1 · %2岁").arg(s.id).arg(s.age), edit);
    const bool mayChange = canChangeRoles();
    if (mayChange) {
        _examinerPencil = pencil(
            this, [this] { showRoleDialog(Role::Examiner); }, QStringLiteral("changeExaminer"));
        _assistantPencil = pencil(
            this, [this] { showRoleDialog(Role::Assistant); }, QStringLiteral("changeAssistant"));
    }
    const QString examiner = QString::number(s.researchId) +
                             (s.researchId == me ? QStringLiteral("（我）") : QString()) + u' ' +
                             s.researchName.value_or(QString());
    const QString assistant = numberOr(s.assistantId, QStringLiteral("无")) +
                              (s.assistantId == me ? QStringLiteral("（我）") : QString()) + u' ' +
                              s.assistantName.value_or(QString());
    const QString person = QStringLiteral("person");
    QWidget* roles = infoSection(
        QStringLiteral("主试信息"),
        {infoItem(person, QStringLiteral("主试 ID"), examiner, _examinerPencil),
         infoItem(person, QStringLiteral("助理 ID"), assistant, _assistantPencil),
         infoItem(person, QStringLiteral("推荐医生"), s.referrerName.value_or(QString())),
         infoItem(person, QStringLiteral("采样助理"), s.collectionName.value_or(QString()))});
    const QString label = QStringLiteral("label");
    const QString phone =
        admin ? s.phoneNumber.value_or(QStringLiteral("无")) : s.phoneNumberHide();
    QWidget* subject = infoSection(
        QStringLiteral("被试信息"),
        {infoItem(label, QStringLiteral("唯一索引"), s.subjectIndex.value_or(QString())),
         infoItem(label, QStringLiteral("患者编号"), s.subjectNo.value_or(QString())),
         infoItem(label, QStringLiteral("被试账号"), QString::number(s.userId)),
         infoItem(label, QStringLiteral("被试ID"), QString::number(s.id)),
         infoItem(label, QStringLiteral("被试编号"),
                  valueOr(s.subjectNum, QStringLiteral("无编号"))),
         infoItem(label, QStringLiteral("备注"), valueOr(s.remark, QStringLiteral("无备注"))),
         infoItem(label, QStringLiteral("手机号"), phone),
         infoItem(label, QStringLiteral("邀请码"), s.code.value_or(QStringLiteral("无"))),
         infoItem(label, QStringLiteral("入组时间"), s.baseTimeStr())});
    QWidget* family = infoSection(
        QStringLiteral("家属信息"),
        {infoItem(person, QStringLiteral("陪护人"), s.caregiverName.value_or(QString())),
         infoItem(person, QStringLiteral("监护人"), s.guardianName.value_or(QString())),
         infoItem(person, QStringLiteral("监护人电话"), s.guardianPhone.value_or(QString())),
         infoItem(person, QStringLiteral("家属关系"), s.relationship.value_or(QString())),
         infoItem(person, QStringLiteral("家属年龄"), numberOr(s.familyAge, QString())),
         infoItem(person, QStringLiteral("家属编号"), s.familyNum.value_or(QString()))});
    return profileCard(_subjectHeader, {roles, subject, family}, QStringLiteral("subjectCard"));
}

QWidget* InternalProfileDetail::buildPatientCard(const models::OraPatientProfile& p) {
    const QString dash = QStringLiteral("-");
    const QString label = QStringLiteral("label");
    const QString bmi = p.bmi.is_number() ? QString::number(p.bmi.get<double>(), 'f', 2) : dash;
    QWidget* header = cardHeader(p.sexName == QStringLiteral("女"), p.patientName,
                                 QStringLiteral("索引号: ") + valueOr(p.patientNo, dash));
    QWidget* basic = infoSection(
        QStringLiteral("基本信息"),
        {infoItem(label, QStringLiteral("病案号"), p.patIdNo.isEmpty() ? dash : p.patIdNo),
         infoItem(label, QStringLiteral("民族"), valueOr(p.occupation, dash)),
         infoItem(label, QStringLiteral("生日"), valueOr(p.birthDate, dash))});
    QWidget* body = infoSection(
        QStringLiteral("身体指标"),
        {infoItem(label, QStringLiteral("身高"), numberOr(p.height, dash) + QStringLiteral(" cm")),
         infoItem(label, QStringLiteral("体重"), numberOr(p.weight, dash) + QStringLiteral(" kg")),
         infoItem(label, QStringLiteral("BMI"), bmi)});
    QWidget* inpatient =
        infoSection(QStringLiteral("住院信息"),
                    {infoItem(label, QStringLiteral("是否住院"), valueOr(p.isInhosp, dash)),
                     infoItem(label, QStringLiteral("住院科室"), valueOr(p.inhospDept, dash)),
                     infoItem(label, QStringLiteral("住院病房"), valueOr(p.inhospWard, dash)),
                     infoItem(label, QStringLiteral("床位"), valueOr(p.bedNo, dash))});
    QWidget* medical =
        infoSection(QStringLiteral("医疗信息"),
                    {infoItem(label, QStringLiteral("医生姓名"), valueOr(p.doctorName, dash)),
                     infoItem(label, QStringLiteral("医生索引号"), valueOr(p.doctorIndexNo, dash)),
                     infoItem(label, QStringLiteral("护理等级"), valueOr(p.careLevel, dash))});
    QWidget* visits =
        infoSection(QStringLiteral("就诊记录"),
                    {infoItem(label, QStringLiteral("首次就诊"), valueOr(p.firstVisitTime, dash)),
                     infoItem(label, QStringLiteral("最近就诊"), valueOr(p.lastVisitTime, dash))});
    return profileCard(header, {basic, body, inpatient, medical, visits},
                       QStringLiteral("patientCard"));
}

void InternalProfileDetail::showRoleDialog(Role role) {
    const auto& subject = _research->userSubject();
    if (!subject) return;
    const qint64 current =
        role == Role::Examiner ? subject->researchId : subject->assistantId.value_or(-1);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    for (const research::ResearchMember& member : _projects->projectMembers()) {
        rows->addWidget(new MemberRow(member, member.userId == current, roleName(role)));
    }
    rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFixedSize(420, 400);
    scroll->setWidget(list);
    framework::bindTo(
        this,
        framework::showCustomAlertDialog(scroll, this, QStringLiteral("修改") + roleName(role)),
        [this, role](const QVariant& chosen) {
            if (!chosen.isValid() || chosen.isNull()) return;
            const qint64 userId = chosen.toLongLong();
            const auto& subject = _research->userSubject();
            if (!subject) return;
            const QString middle = role == Role::Examiner ? QStringLiteral(" 的主试 ID 变更为 ")
                                                          : QStringLiteral(" 的助理 ID 变更为 ");
            framework::bindTo(
                this,
                framework::showConfirm(this, QStringLiteral("确认将 ") + subject->name + middle +
                                                 QString::number(userId) + QStringLiteral(" 吗？")),
                [this, role, userId](std::optional<bool> confirmed) {
                    if (confirmed == true) confirmRoleChange(role, userId);
                },
                QStringLiteral("Role change confirmation"));
        },
        QStringLiteral("Role change dialog"));
}

void InternalProfileDetail::confirmRoleChange(Role role, qint64 userId) {
    const auto& subject = _research->userSubject();
    if (!subject) return;
    auto request = role == Role::Examiner ? _repository->updateResearchId(subject->id, userId)
                                          : _repository->updateAssistantId(subject->id, userId);
    framework::bindTo(
        this, std::move(request),
        [this](const models::UserSubject& updated) { _research->setUserSubject(updated); },
        QStringLiteral("Role change"));
}

}  // namespace client
