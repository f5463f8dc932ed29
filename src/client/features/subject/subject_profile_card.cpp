#include "client/features/subject/subject_profile_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/stores/research_store.h"
#include "framework/core/phone_masking.h"
#include "framework/platform/kit_icon.h"
#include "models/stores/hospital_store.h"

namespace client {

namespace {

QString profileGender(qint64 gender) {
    if (gender == 1) return QStringLiteral("男");
    if (gender == 2) return QStringLiteral("女");
    return QStringLiteral("未知");
}

QLabel* profileLine(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

SubjectProfileCard::SubjectProfileCard(std::function<void()> onEdit,
                                       std::shared_ptr<ResearchStore> research,
                                       std::shared_ptr<models::HospitalStore> hospital,
                                       QWidget* parent)
    : QWidget(parent),
      _onEdit(std::move(onEdit)),
      _research(std::move(research)),
      _hospital(std::move(hospital)) {
    connect(_research.get(), &ResearchStore::userSubjectChanged, this, [this] { build(); });
    connect(_hospital.get(), &models::HospitalStore::oraPatientProfileChanged, this,
            [this] { build(); });
    build();
}

void SubjectProfileCard::build() {
    delete layout();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignTop);
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("subjectCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#subjectCard { background: white; border-radius: 8px; }"));
    auto* lines = new QVBoxLayout(card);
    const models::UserSubject shown = _research->userSubject().value_or(models::UserSubject{});
    auto* head = new QHBoxLayout;
    head->addWidget(profileLine(QStringLiteral("<b>%1</b>").arg(shown.name.toHtmlEscaped()), card,
                                QStringLiteral("name")));
    head->addStretch(1);
    auto* edit = new QToolButton(card);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setIcon(framework::kitIcon(QStringLiteral("edit"), QColor(0xFF438AFF), 18));
    edit->setToolTip(QStringLiteral("编辑"));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, [this] {
        if (_onEdit) _onEdit();
    });
    head->addWidget(edit);
    lines->addLayout(head);
    lines->addWidget(profileLine(QStringLiteral("编号: ") + shown.subjectNumStr(), card));
    lines->addWidget(profileLine(QStringLiteral("性别: ") + profileGender(shown.gender) +
                                     QStringLiteral("    年龄: ") + QString::number(shown.age),
                                 card, QStringLiteral("genderAge")));
    lines->addWidget(profileLine(
        QStringLiteral("手机号码: ") +
            framework::maskPhoneNumbers(shown.phoneNumber.value_or(QStringLiteral("--"))),
        card, QStringLiteral("phone")));
    column->addWidget(card);
    const auto& profile = _hospital->oraPatientProfile();
    if (!profile) return;
    auto* patient = new QWidget(this);
    patient->setObjectName(QStringLiteral("patientCard"));
    auto* rows = new QVBoxLayout(patient);
    rows->addWidget(profileLine(QStringLiteral("患者: ") + profile->patientName, patient,
                                QStringLiteral("patientName")));
    rows->addWidget(profileLine(QStringLiteral("病案号: ") + profile->patIdNo, patient));
    if (profile->patientNo) {
        rows->addWidget(profileLine(QStringLiteral("患者编号: ") + *profile->patientNo, patient));
    }
    if (profile->inhospNo) {
        rows->addWidget(
            profileLine(QStringLiteral("住院号: ") + QString::number(*profile->inhospNo), patient));
    }
    column->addWidget(patient);
}

}  // namespace client
