#include "client/features/subject/profile/subject_profile.h"

#include <QHBoxLayout>
#include <QLabel>

#include "client/data/stores/research_store.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/containers.h"

namespace client {

namespace {

QString orNone(const std::optional<QString>& text, const QString& none) {
    return text && !text->isEmpty() ? *text : none;
}

QLabel* profileText(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: black; font-size: 14px;"));
    return label;
}

QWidget* profileTag(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("tag"));
    label->setStyleSheet(QStringLiteral("color: white; font-size: 12px;"));
    return new framework::TagContainer(
        label, {.color = QColor(0x4C, 0xAF, 0x50), .marginRight = 5, .padding = 2, .radius = 10});
}

QWidget* genderBadge(bool female) {
    auto* sign = new QLabel(female ? QStringLiteral("♀") : QStringLiteral("♂"));
    sign->setObjectName(QStringLiteral("gender"));
    sign->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    const QColor fill = female ? QColor(255, 105, 180, 178) : QColor(33, 150, 243, 178);
    return new framework::TagContainer(
        sign, {.color = fill, .marginRight = 0, .padding = 2, .radius = 10});
}

}  // namespace

SubjectProfile::SubjectProfile(std::shared_ptr<framework::AuthStore> auth,
                               std::shared_ptr<ResearchStore> research, QWidget* parent)
    : QWidget(parent),
      _auth(std::move(auth)),
      _research(std::move(research)),
      _row(new QHBoxLayout(this)) {
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(10);
    connect(_research.get(), &ResearchStore::userSubjectChanged, this, &SubjectProfile::rebuild);
    rebuild();
}

void SubjectProfile::rebuild() {
    while (QLayoutItem* item = _row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& subject = _research->userSubject();
    if (!subject) return;
    // An unknown sex (any code but 1 and 2) shows no badge rather than a guessed one.
    if (subject->gender == 1 || subject->gender == 2)
        _row->addWidget(genderBadge(subject->gender == 2));
    _row->addWidget(profileText(subject->name, QStringLiteral("name")));
    auto* tagRow = new QWidget;
    auto* tags = new QHBoxLayout(tagRow);
    tags->setContentsMargins(0, 0, 0, 0);
    tags->setSpacing(0);
    for (const QString& text :
         {QString::number(subject->age) + QStringLiteral("岁"), QString::number(subject->userId),
          QString::number(subject->id), orNone(subject->subjectNum, QStringLiteral("无编号")),
          orNone(subject->remark, QStringLiteral("无备注"))}) {
        tags->addWidget(profileTag(text));
    }
    _row->addWidget(tagRow);
    const QString phone = _auth->isAdminOrSuper()
                              ? subject->phoneNumber.value_or(QStringLiteral("无"))
                              : subject->phoneNumberHide();
    _row->addWidget(profileText(QStringLiteral("手机号：") + phone, QStringLiteral("phone")));
    _row->addWidget(
        profileText(QStringLiteral("邀请码：") + subject->code.value_or(QStringLiteral("无")),
                    QStringLiteral("code")));
    _row->addStretch(1);
}

}  // namespace client
