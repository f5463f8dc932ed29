#include "client/features/patient/internal_patients.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "client/features/common/global.h"
#include "client/features/common/settled.h"
#include "client/features/patient/internal_patients_table.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "models/stores/hospital_store.h"
#include "widgets/api/hospital_api.h"

namespace client {

InternalPatients::InternalPatients(const PatientServices& services, QWidget* parent)
    : PatientListPage(
          QStringLiteral("住院患者"),
          new InternalPatientsTable([this](const models::OraPatientProfile& p) { openPatient(p); }),
          services.profiles, parent),
      _api(services.api),
      _store(services.store),
      _wardMenu(new QComboBox(this)),
      _statusMenu(new QComboBox(this)),
      _keyword(new QLineEdit(this)) {
    _wardMenu->setObjectName(QStringLiteral("wardMenu"));
    _wardMenu->addItem(QStringLiteral("所有病区"), QStringLiteral("-1"));
    _statusMenu->setObjectName(QStringLiteral("statusMenu"));
    _statusMenu->addItem(QStringLiteral("正在住院"), QStringLiteral("是"));
    _statusMenu->addItem(QStringLiteral("已经离院"), QStringLiteral("否"));
    _keyword->setObjectName(QStringLiteral("keyword"));
    _keyword->setFixedWidth(170);
    _keyword->setFrame(false);
    _keyword->setPlaceholderText(QStringLiteral("输入ID/尾号/昵称/备注"));
    auto* search = new QToolButton(this);
    search->setObjectName(QStringLiteral("search"));
    search->setAutoRaise(true);
    search->setIcon(framework::kitIcon(QStringLiteral("search"), QColor(0xFF438AFF), 20));
    actions()->addWidget(_wardMenu);
    actions()->addWidget(_statusMenu);
    actions()->addWidget(_keyword);
    actions()->addWidget(search);

    connect(_wardMenu, &QComboBox::activated, this, [this](int index) {
        _ward = _wardMenu->itemData(index).toString();
        _statusMenu->setVisible(!ownPatientsMode());
        searchPatients();
    });
    connect(_statusMenu, &QComboBox::activated, this, [this](int index) {
        _status = _statusMenu->itemData(index).toString();
        searchPatients();
    });
    connect(search, &QToolButton::clicked, this, [this] { searchPatients(); });
    QTimer::singleShot(0, this, [this] { loadWards(); });
}

InternalPatients::~InternalPatients() = default;

InternalPatientsTable* InternalPatients::table() const {
    return static_cast<InternalPatientsTable*>(patientTable());
}

void InternalPatients::loadWards() {
    _wardMenu->clear();
    framework::bindTo(
        this, settled(_api->queryDeptListByType(1), QStringLiteral("查询病区失败: ")),
        [this](std::optional<QList<models::OraDept>> depts) {
            if (!depts) {
                rebuild();
                return;
            }
            _wardMenu->addItem(QStringLiteral("所有病区"), QStringLiteral("-1"));
            for (const models::OraDept& d : *depts) {
                _wardMenu->addItem(d.name.value_or(QString()), d.code.value_or(QString()));
            }
            _wardMenu->setCurrentIndex(0);
            _ward = QStringLiteral("-1");
            searchPatients();
        },
        QStringLiteral("Ward menu"));
}

QCoro::Task<PatientListPage::HospitalReply> InternalPatients::queryHospital(int page, int size) {
    auto reply = co_await _api->queryOraPatientPage(page, size, _ward, _status, _keyword->text());
    HospitalReply out;
    out.page = reply.page;
    out.hasEntries = reply.isNotEmpty();
    out.apply = [this, patients = reply.result.value_or(QList<models::OraPatientProfile>{})] {
        table()->setPatients(patients);
    };
    co_return out;
}

void InternalPatients::clearHospital() { table()->setPatients({}); }

void InternalPatients::openPatient(const models::OraPatientProfile& profile) {
    _store->setOraPatientProfile(profile);
    framework::bindTo(
        this, Global::push(QStringLiteral("/patients/detail")), [](const QVariant&) {},
        QStringLiteral("Patient page"));
}

}  // namespace client
