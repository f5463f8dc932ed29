#include "client/features/subject/subject_edit_form.h"

#include <QFrame>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <span>

#include "client/features/subject/enrolment_date_row.h"
#include "framework/constants/code_labels.h"
#include "framework/platform/form_builder.h"
#include "framework/widgets/form_radio_groups.h"
#include "framework/widgets/form_text_field.h"

namespace client {

namespace {

constexpr qint64 kLargest = 99'999'999'999;

struct TextField {
    const char* key;
    const char* label;
    bool required;
    int minLength;
    int maxLength;
    qint64 maxNum;
    bool readOnly;
};

// Form order; a divider follows the keys of kDividerAfter.
const TextField kHead[] = {{"subjectNum", "受试者号", true, 2, 20, kLargest, false},
                           {"name", "昵称", true, 2, 20, 0, false},
                           {"age", "年龄", true, 1, 3, 100, false}};
const TextField kGeneralHead[] = {{"subjectNum", "编号", true, 2, 20, kLargest, false},
                                  {"name", "昵称", true, 2, 20, 0, false},
                                  {"age", "年龄", true, 1, 3, 100, false}};
const TextField kGeneralTail[] = {
    {"userId", "已绑定用户ID", false, 0, 20, kLargest, true},
    {"phoneNumber", "需要绑定的新用户手机号码", false, 0, 11, 0, false}};
const TextField kTail[] = {{"subjectIndex", "索引号", false, 0, 20, kLargest, true},
                           {"subjectNo", "病案号", false, 0, 20, kLargest, true},
                           {"referrerName", "推荐医生", false, 0, 20, 0, false},
                           {"collectionName", "采样助理", false, 0, 20, 0, false},
                           {"guardianName", "监护人姓名", false, 0, 20, 0, false},
                           {"guardianPhone", "监护人电话", false, 0, 11, kLargest, false},
                           {"caregiverName", "陪护人姓名", false, 0, 20, 0, false},
                           {"relationship", "与受试者关系", false, 0, 20, 0, false},
                           {"familyAge", "家庭成员年龄", false, 0, 3, 100, false},
                           {"familyNum", "家庭科研编号", false, 0, 20, 0, false}};

QString valueOf(const models::UserSubject& s, const QString& key) {
    const auto text = [](const std::optional<QString>& v) { return v.value_or(QString()); };
    if (key == u"subjectNum") return text(s.subjectNum);
    if (key == u"name") return s.name;
    if (key == u"age") return QString::number(s.age);
    if (key == u"remark") return text(s.remark);
    if (key == u"subjectIndex") return text(s.subjectIndex);
    if (key == u"subjectNo") return text(s.subjectNo);
    if (key == u"referrerName") return text(s.referrerName);
    if (key == u"collectionName") return text(s.collectionName);
    if (key == u"guardianName") return text(s.guardianName);
    if (key == u"guardianPhone") return text(s.guardianPhone);
    if (key == u"caregiverName") return text(s.caregiverName);
    if (key == u"relationship") return text(s.relationship);
    if (key == u"familyAge") return s.familyAge ? QString::number(*s.familyAge) : QString();
    if (key == u"familyNum") return text(s.familyNum);
    if (key == u"userId") return QString::number(s.userId);
    return {};
}

std::span<const TextField> headOf(SubjectEditForm::Variant variant) {
    if (variant == SubjectEditForm::Variant::general) return kGeneralHead;
    return kHead;
}

std::span<const TextField> tailOf(SubjectEditForm::Variant variant) {
    if (variant == SubjectEditForm::Variant::general) return kGeneralTail;
    return kTail;
}

// The internal page keeps the remark optional; the general page requires one.
TextField remarkField(SubjectEditForm::Variant variant) {
    if (variant == SubjectEditForm::Variant::general)
        return {"remark", "备注", true, 1, 20, 0, false};
    return {"remark", "备注", false, 0, 20, 0, false};
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

}  // namespace

SubjectEditForm::SubjectEditForm(const models::UserSubject& subject, qint64 lastTime,
                                 Variant variant, QWidget* parent)
    : QWidget(parent),
      _variant(variant),
      _subjectId(subject.id),
      _form(new framework::FormBuilder(this)),
      _date(new EnrolmentDateRow(subject.baseTime, lastTime, 24, this)) {
    const bool general = variant == Variant::general;
    setFixedWidth(general ? 400 : 600);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_form);
    auto* fields = new QVBoxLayout(_form);
    fields->setSpacing(8);
    fields->setContentsMargins(0, 0, 0, 0);
    const auto addText = [&](const TextField& f) {
        const QString key = QString::fromUtf8(f.key);
        auto* field = new framework::FormTextField(
            key, QString::fromUtf8(f.label), valueOf(subject, key), f.minLength, f.maxLength,
            {.enabled = !f.readOnly, .maxNum = f.maxNum, .require = f.required}, _form);
        if (key == u"guardianPhone" || key == u"phoneNumber") {
            QLineEdit* line = field->input()->lineEdit();
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("\\d{0,11}")), line));
        }
        fields->addWidget(field);
    };
    for (const TextField& f : headOf(variant)) addText(f);
    // The general page starts on the subject's own gender, 男 for any other code.
    const qint64 gender = general && subject.gender != 2 ? 1 : subject.gender;
    fields->addWidget(new framework::FormGenderRadioGroup(gender, false, _form));
    addText(remarkField(variant));
    QList<framework::FormBuilderFieldOption> status;
    for (const auto& o : framework::CommonStatus::getOptions()) status.append({o.value, o.label});
    fields->addWidget(new framework::FormRadioGroup(
        QStringLiteral("status"), QStringLiteral("状态"), subject.status, status, _form));
    if (!general) fields->addWidget(divider(_form));
    for (const TextField& f : tailOf(variant)) {
        addText(f);
        const QString key = QString::fromUtf8(f.key);
        if (key == u"subjectNo" || key == u"collectionName" || key == u"familyNum") {
            fields->addWidget(divider(_form));
        }
    }
    for (const QString& key : _form->fieldNames()) {
        connect(_form->field(key), &framework::FormBuilderField::changed, this,
                [this] { _form->save(); });
    }
    outer->addWidget(_date);
}

QLabel* SubjectEditForm::timeLabel() const { return _date->timeLabel(); }

QPushButton* SubjectEditForm::dateButton() const { return _date->dateButton(); }

qint64 SubjectEditForm::enrolTime() const { return _date->time(); }

void SubjectEditForm::setEnrolDate(QDate date) { _date->setDate(date); }

std::optional<framework::Json> SubjectEditForm::requestBody(bool autoCreateAccount) {
    if (!_form->saveAndValidate()) return std::nullopt;
    const QVariantMap values = _form->value();
    framework::Json body = framework::Json::object();
    const auto text = [&](const char* key) {
        body[key] = values.value(QString::fromUtf8(key)).toString().toStdString();
    };
    for (const TextField& f : headOf(_variant)) text(f.key);
    body["gender"] = values.value(QStringLiteral("gender")).toLongLong();
    text("remark");
    body["status"] = values.value(QStringLiteral("status")).toLongLong();
    for (const TextField& f : tailOf(_variant)) text(f.key);
    body["id"] = _subjectId;
    body["baseTime"] = _date->time();
    body["autoCreateAccount"] = autoCreateAccount;
    return body;
}

}  // namespace client
