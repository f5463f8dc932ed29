#include "client/features/project/group_editor.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "client/data/project_api.h"
#include "client/features/common/settled.h"
#include "client/features/project/project_detail_widget.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/enter_key_action.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/form_builder_fields.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/tag_input_field.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/form_radio_groups.h"
#include "framework/widgets/form_text_field.h"
#include "l10n/app_localizations.h"
#include "models/research/research_group.h"
#include "research/constants/research_phases.h"
#include "research/models/research_project_detail.h"

Q_LOGGING_CATEGORY(lcGroupEditor, "client.project.group")

namespace client {

namespace {

QString editorDayText(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yy年MM月dd日"));
}

QDate editorDayOf(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).date(); }

QLabel* requiredHeader(const QString& text) {
    auto* label = new QLabel(QStringLiteral("<span style='color:red'>*</span> ") + text);
    label->setTextFormat(Qt::RichText);
    return label;
}

QFrame* groupEditorDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return line;
}

// A resource choice; an id missing from the list shows "请选择" and is still sent.
framework::FormBuilderDropdown* resourceChoice(const QList<models::SimpleConfig>& resources,
                                               qint64 initialId, const QString& name) {
    QList<framework::FormBuilderDropdown::Item> items;
    for (const models::SimpleConfig& r : resources) items.append({r.id, r.name});
    auto* choice = new framework::FormBuilderDropdown(name, QString(), initialId, items);
    choice->comboBox()->setPlaceholderText(QStringLiteral("请选择"));
    return choice;
}

}  // namespace

GroupEditor::GroupEditor(ProjectDetailState& state, bool editing, std::shared_ptr<ProjectApi> api,
                         Actions actions, QWidget* parent)
    : QWidget(parent),
      _state(state),
      _editing(editing),
      _api(std::move(api)),
      _actions(std::move(actions)),
      _form(new framework::FormBuilder) {
    const auto& l10n = framework::AppLocale::l10n(*this);
    GroupEditorValues& values = _state.editor;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_form);
    auto* column = new QVBoxLayout(_form);

    auto* header = new QHBoxLayout;
    auto* title =
        new QLabel(editing ? QStringLiteral("修改项目分组") : QStringLiteral("新增项目分组"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: %1;")
                             .arg(framework::AppColors::mainColor().name()));
    header->addWidget(title);
    header->addStretch();
    auto* close =
        new QPushButton(framework::kitIcon(QStringLiteral("close"), Qt::red, 20), QString());
    close->setObjectName(QStringLiteral("closeEditor"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, [this] {
        if (_actions.close) _actions.close();
    });
    header->addWidget(close);
    column->addLayout(header);

    column->addWidget(new framework::FormTextField(QStringLiteral("name"), QStringLiteral("名称"),
                                                   values.name, 2, 20, {.require = true}));
    column->addWidget(new framework::FormTextField(QStringLiteral("description"),
                                                   QStringLiteral("描述"), values.description, 2,
                                                   500, {.maxLines = 5, .require = true}));
    column->addWidget(new framework::FormTextField(
        QStringLiteral("numPrefix"), QStringLiteral("编号前缀（可选）"), values.numPrefix, 0, 50,
        {.hint = QStringLiteral("如：MDD0001_"), .maxLines = 5}));
    auto* autoNum = new framework::FormRadioGroup(
        QStringLiteral("autoNum"), QStringLiteral("是否自动生成编号"), values.autoNum,
        {{true, QStringLiteral("自动生成")}, {false, QStringLiteral("人工填写")}});
    connect(autoNum, &framework::FormBuilderField::changed, this,
            [this](const QVariant& v) { _state.editor.autoNum = v.toBool(); });
    column->addWidget(autoNum);
    column->addWidget(groupEditorDivider());

    column->addWidget(requiredHeader(l10n.subject() + QStringLiteral("自评资源")));
    column->addWidget(resourceChoice(_state.subjectResources, _state.subjectNavId,
                                     QStringLiteral("subjectNavId")));
    column->addWidget(requiredHeader(l10n.subject() + QStringLiteral("标签")));
    _tags = new framework::TagInputField(values.subjectTags);
    _tags->lineEdit()->setPlaceholderText(
        values.subjectTags.isEmpty() ? QStringLiteral("输入标签...") : QString());
    connect(_tags, &framework::TagInputField::tagsChanged, this, [this](const QStringList& tags) {
        _tags->lineEdit()->setPlaceholderText(tags.isEmpty() ? QStringLiteral("输入标签...")
                                                             : QString());
    });
    column->addWidget(_tags);
    auto* tagHint = new QLabel(QStringLiteral("按回车确认标签"));
    tagHint->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    column->addWidget(tagHint);
    column->addWidget(requiredHeader(l10n.researcher() + QStringLiteral("他评资源")));
    column->addWidget(resourceChoice(_state.researchResources, _state.researchNavId,
                                     QStringLiteral("researchNavId")));

    auto* healthy = new framework::FormRadioGroup(
        QStringLiteral("showHealthy"), l10n.subject() + QStringLiteral("端是否显示【健康】页面"),
        values.showHealthy, {{1, QStringLiteral("显示")}, {0, QStringLiteral("隐藏")}});
    connect(healthy, &framework::FormBuilderField::changed, this,
            [this](const QVariant& v) { _state.editor.showHealthy = v.toLongLong(); });
    column->addWidget(healthy);
    auto* sms = new framework::FormRadioGroup(
        QStringLiteral("pushWithMsg"), QStringLiteral("下发任务时是否发送短信"), values.pushWithMsg,
        {{0, QStringLiteral("不发送")}, {1, QStringLiteral("发送")}});
    connect(sms, &framework::FormBuilderField::changed, this,
            [this](const QVariant& v) { _state.editor.pushWithMsg = v.toLongLong(); });
    column->addWidget(sms);

    if (framework::Config::isInternal) {
        column->addWidget(requiredHeader(QStringLiteral("随访阶段（可多选）")));
        auto* note =
            new QLabel(QStringLiteral("0W=入组当天，1W=入组第7天，1M=第4周，1Y=第52周，以此类推"));
        note->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
        column->addWidget(note);
        auto* chips = new QWidget;
        auto* flow = new framework::FlowLayout(8, 8, chips);
        for (const QString& code : research::ResearchPhases::options()) {
            auto* chip = new QPushButton(code, chips);
            chip->setObjectName(QStringLiteral("phaseChip"));
            chip->setCheckable(true);
            chip->setChecked(values.phases.contains(code));
            connect(chip, &QPushButton::toggled, this, [this, code](bool on) {
                if (on) {
                    _state.editor.phases.append(code);
                } else {
                    _state.editor.phases.removeAll(code);
                }
            });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }

    auto* dates = new QHBoxLayout;
    auto* times = new QVBoxLayout;
    _startText = new QLabel(values.startText);
    _endText = new QLabel(values.endText);
    for (const auto& [label, text] : {std::pair{QStringLiteral("开始时间"), _startText},
                                      {QStringLiteral("截止时间"), _endText}}) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(label));
        line->addWidget(text, 1);
        times->addLayout(line);
    }
    dates->addLayout(times, 1);
    _rangeButton = new QPushButton(QStringLiteral("选择时间"));
    connect(_rangeButton, &QPushButton::clicked, this, [this] { chooseRange(); });
    dates->addWidget(_rangeButton);
    column->addLayout(dates);
    column->addWidget(groupEditorDivider());

    _save = new framework::TextElevatedButton(
        editing ? QStringLiteral("修改") : QStringLiteral("新增"), [this] { save(); }, 40);
    _save->setObjectName(QStringLiteral("saveGroup"));
    column->addWidget(_save, 0, Qt::AlignHCenter);
    framework::EnterKeyAction::install(_form, _save);
    column->addStretch();
}

std::optional<GroupEditor::Range> GroupEditor::initialDateRange(
    const std::optional<models::ResearchGroup>& group,
    const research::ResearchProjectDetail& project) {
    if (!group || !group->startTime || !group->endTime) return std::nullopt;
    const QDate first = editorDayOf(project.startTime);
    const QDate last = editorDayOf(project.endTime);
    const QDate start = std::max(editorDayOf(*group->startTime), first);
    const QDate end = std::min(editorDayOf(*group->endTime), last);
    if (start > end) return std::nullopt;
    return Range{start, end};
}

void GroupEditor::chooseRange() {
    if (!_state.detail) return;
    const research::ResearchProjectDetail& project = *_state.detail;
    framework::bindTo(
        this,
        framework::CalendarRangePickerDialog::pick(
            this, initialDateRange(_state.selectedGroup, project), editorDayOf(project.startTime),
            editorDayOf(project.endTime)),
        [this](const std::optional<framework::CalendarRangePickerDialog::Range>& range) {
            if (range) applyRange(range->first, range->second);
        },
        QStringLiteral("选择时间"));
}

void GroupEditor::applyRange(QDate first, QDate last) {
    const qint64 start = framework::getSomeDayStart(first.startOfDay());
    const qint64 end = framework::getSomeDayEnd(last.startOfDay());
    _form->setValue(QStringLiteral("startTime"), start);
    _form->setValue(QStringLiteral("endTime"), end);
    _state.editor.startText = editorDayText(start);
    _state.editor.endText = editorDayText(end);
    _startText->setText(_state.editor.startText);
    _endText->setText(_state.editor.endText);
}

framework::Json GroupEditor::requestBody(const QVariantMap& values, const QStringList& tags,
                                         const QString& researcherTag, qint64 showHealthy,
                                         qint64 pushWithMsg, bool autoNum,
                                         const QStringList& phases) {
    framework::Json body = framework::Json::object();
    for (const char* key : {"name", "description", "numPrefix"}) {
        body[key] = values.value(QLatin1String(key)).toString().toStdString();
    }
    for (const char* key : {"subjectNavId", "researchNavId", "scope", "type", "projectId", "id",
                            "startTime", "endTime"}) {
        const QVariant value = values.value(QLatin1String(key));
        if (value.isValid()) body[key] = value.toLongLong();
    }
    framework::Json subjectTags = framework::Json::array();
    for (const QString& tag : tags) subjectTags.push_back(tag.toStdString());
    body["subjectTags"] = std::move(subjectTags);
    body["researchTags"] = framework::Json::array({researcherTag.toStdString()});
    body["showHealthy"] = showHealthy;
    body["pushWithMsg"] = pushWithMsg;
    body["autoNum"] = autoNum;
    body["phases"] =
        research::ResearchPhases::normalized(phases.join(QStringLiteral(","))).toStdString();
    return body;
}

void GroupEditor::save() {
    if (!_save->isEnabled() || !_state.detail) return;
    _form->save();
    if (!_form->validate()) return;
    const auto& l10n = framework::AppLocale::l10n(*this);
    // A resource id missing from its list is still what the group starts with.
    for (const auto& [key, initial] :
         {std::pair{QStringLiteral("subjectNavId"), _state.subjectNavId},
          {QStringLiteral("researchNavId"), _state.researchNavId}}) {
        if (!_form->value().value(key).isValid()) _form->setValue(key, initial);
    }
    _form->setValue(QStringLiteral("scope"), 1);
    _form->setValue(QStringLiteral("type"), 3);
    _form->setValue(QStringLiteral("projectId"), _state.detail->id);
    if (_tags->tags().isEmpty()) {
        framework::Application::toast(QStringLiteral("请输入") + l10n.subject() +
                                      QStringLiteral("标签"));
        return;
    }
    if (_state.editor.phases.isEmpty()) {
        framework::Application::toast(QStringLiteral("请选择随访阶段"));
        return;
    }
    if (_editing && _state.selectedGroup) {
        _form->setValue(QStringLiteral("id"), _state.selectedGroup->id);
    }
    _state.editor.subjectTags = _tags->tags();
    const framework::Json body =
        requestBody(_form->value(), _tags->tags(), l10n.researcher() + QStringLiteral("标签"),
                    _state.editor.showHealthy, _state.editor.pushWithMsg, _state.editor.autoNum,
                    _state.editor.phases);
    const QString text = framework::json::dump(body);
    qCDebug(lcGroupEditor).noquote()
        << (_editing ? QStringLiteral("修改提交的内容 ") : QStringLiteral("新增提交的内容 ")) +
               text;
    _save->setEnabled(false);
    const bool editing = _editing;
    auto write = editing ? _api->updateResearchGroup(text) : _api->createResearchGroup(text);
    framework::bindTo(
        this, settled(std::move(write), QStringLiteral("分组保存失败 ")),
        [this, editing](const std::optional<models::ResearchGroup>& saved) {
            _save->setEnabled(true);
            if (saved && _actions.saved) _actions.saved(editing);
        },
        QStringLiteral("分组保存"));
}

}  // namespace client
