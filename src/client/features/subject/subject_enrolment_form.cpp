#include "client/features/subject/subject_enrolment_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "client/features/subject/enrolment_date_row.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/form_builder_fields.h"
#include "framework/widgets/form_radio_groups.h"
#include "framework/widgets/form_text_field.h"

namespace client {

namespace {

constexpr qint64 kLargestNumber = 99'999'999'999;

// A field that keeps digits only, at most `maxDigits` of them.
void digitsOnly(framework::FormTextField* field, int maxDigits) {
    QLineEdit* line = field->input()->lineEdit();
    line->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), line));
}

QString textOf(const QVariantMap& values, const QString& key) {
    return values.value(key).toString();
}

}  // namespace

SubjectEnrolmentForm::SubjectEnrolmentForm(Context context, QWidget* parent)
    : QWidget(parent), _context(std::move(context)), _form(new framework::FormBuilder(this)) {
    setFixedWidth(400);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_form);
    auto* fields = new QVBoxLayout(_form);
    fields->setContentsMargins(0, 0, 0, 0);

    QList<framework::FormBuilderDropdown::Item> items;
    for (const models::ResearchGroup& group : _context.groups) {
        items.append({group.id, group.name});
    }
    auto* groupLabel = new QLabel(QStringLiteral("分组 <span style=\"color:red\">*</span>"), _form);
    fields->addWidget(groupLabel);
    auto* group = new framework::FormBuilderDropdown(QStringLiteral("groupId"), QString(),
                                                     _context.groupId, items, _form);
    group->comboBox()->setEnabled(false);
    fields->addWidget(group);

    auto* number = new framework::FormTextField(QStringLiteral("subjectNum"),
                                                QStringLiteral("编号"), QString(), 2, 20,
                                                {.maxNum = kLargestNumber, .require = true}, _form);
    auto* name = new framework::FormTextField(QStringLiteral("name"), _context.nameLabel, QString(),
                                              2, 20, {.require = true}, _form);
    auto* age =
        new framework::FormTextField(QStringLiteral("age"), QStringLiteral("年龄"), QString(), 1, 3,
                                     {.maxNum = 100, .require = true}, _form);
    digitsOnly(age, 3);
    auto* gender = new framework::FormGenderRadioGroup(1, false, _form);
    auto* phone =
        new framework::FormTextField(QStringLiteral("phoneNumber"), QStringLiteral("手机号码"),
                                     QString(), 0, 11, {.maxNum = kLargestNumber}, _form);
    digitsOnly(phone, 11);
    auto* remark = new framework::FormTextField(QStringLiteral("remark"), QStringLiteral("备注"),
                                                QString(), _context.remarkRequired ? 1 : 0, 20,
                                                {.require = _context.remarkRequired}, _form);
    for (QWidget* w : std::initializer_list<QWidget*>{number, name, age, gender, phone, remark}) {
        fields->addWidget(w);
    }
    for (const QString& key : _form->fieldNames()) {
        connect(_form->field(key), &framework::FormBuilderField::changed, this,
                [this] { _form->save(); });
    }

    // Made after the fields, so Tab reaches "选择日期" after them, as it is seen.
    _date = new EnrolmentDateRow(_context.now, _context.lastTime, font().pointSizeF() * 1.4, this);
    outer->addWidget(_date);
}

QLabel* SubjectEnrolmentForm::timeLabel() const { return _date->timeLabel(); }

QPushButton* SubjectEnrolmentForm::dateButton() const { return _date->dateButton(); }

qint64 SubjectEnrolmentForm::baseTime() const { return _date->time(); }

void SubjectEnrolmentForm::setBaseDate(QDate date) { _date->setDate(date); }

void SubjectEnrolmentForm::setGroup(qint64 groupId, qint64 lastTime) {
    _context.groupId = groupId;
    _context.lastTime = lastTime;
    _date->setLastTime(lastTime);
    _form->setValue(QStringLiteral("groupId"), groupId);
}

std::optional<framework::Json> SubjectEnrolmentForm::requestBody(qint64 language,
                                                                 bool autoCreateAccount) {
    if (!_form->saveAndValidate()) return std::nullopt;
    const QVariantMap values = _form->value();
    framework::Json body = framework::Json::object();
    body["groupId"] = _context.groupId;
    body["subjectNum"] = textOf(values, QStringLiteral("subjectNum")).toStdString();
    body["name"] = textOf(values, QStringLiteral("name")).toStdString();
    body["age"] = textOf(values, QStringLiteral("age")).toStdString();
    body["gender"] = values.value(QStringLiteral("gender")).toLongLong();
    body["phoneNumber"] = textOf(values, QStringLiteral("phoneNumber")).toStdString();
    body["remark"] = textOf(values, QStringLiteral("remark")).toStdString();
    body["language"] = language;
    body["baseTime"] = _date->time();
    body["autoCreateAccount"] = autoCreateAccount;
    return body;
}

void SubjectEnrolmentForm::chooseDate() { _date->chooseDate(); }

}  // namespace client
