#include "client/features/patient/internal_profile_row.h"

#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

#include "framework/utils/asset_path.h"
#include "framework/widgets/containers.h"
#include "models/stores/hospital_store.h"

namespace client {

QPixmap InternalProfileRow::logo(int size) {
    static QHash<int, QPixmap> cache;
    auto found = cache.constFind(size);
    if (found != cache.constEnd()) return *found;
    const QPixmap drawn =
        QIcon(framework::resolveAssetPath(QStringLiteral("assets/images/logo3.svg")))
            .pixmap(size, size);
    cache.insert(size, drawn);
    return drawn;
}

InternalProfileRow::InternalProfileRow(std::shared_ptr<models::HospitalStore> store,
                                       QWidget* parent)
    : QWidget(parent),
      _store(std::move(store)),
      _body(new QWidget(this)),
      _name(new QLabel(_body)),
      _sex(new QLabel(_body)),
      _numbers(new QLabel) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_body);
    auto* row = new QHBoxLayout(_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    auto* picture = new QLabel(_body);
    picture->setPixmap(logo(24));
    picture->setFixedSize(24, 24);
    row->addWidget(picture);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* first = new QHBoxLayout;
    _name->setObjectName(QStringLiteral("patientName"));
    _name->setStyleSheet(QStringLiteral("color: black; font-size: 14px;"));
    _sex->setObjectName(QStringLiteral("sexBadge"));
    first->addWidget(_name);
    first->addWidget(_sex);
    first->addStretch(1);
    lines->addLayout(first);
    _numbers->setObjectName(QStringLiteral("patientNumbers"));
    _numbers->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    framework::TagContainerOptions tag;
    tag.radius = 10;
    lines->addWidget(new framework::TagContainer(_numbers, tag, _body), 0, Qt::AlignLeft);
    row->addLayout(lines);
    connect(_store.get(), &models::HospitalStore::oraPatientProfileChanged, this,
            [this] { rebuild(); });
    rebuild();
}

void InternalProfileRow::rebuild() {
    const auto& profile = _store->oraPatientProfile();
    _body->setVisible(profile.has_value());
    if (!profile) return;
    _name->setText(profile->patientName);
    const bool female = profile->sexName == QStringLiteral("女");
    _sex->setText(female ? QStringLiteral("♀") : QStringLiteral("♂"));
    _sex->setStyleSheet(
        QStringLiteral("color: white; font-size: 14px; padding: 2px; "
                       "border-radius: 10px; background: %1;")
            .arg(female ? QStringLiteral("rgba(236,64,122,0.7)") : QStringLiteral("#2196F3")));
    _numbers->setText(profile->patientNo.value_or(QStringLiteral("-")) + u'/' + profile->patIdNo);
}

}  // namespace client
