#include "solution/admin/norm_editor_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "solution/admin/norm_admin_formats.h"
#include "solution/admin/norm_text_readers.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_input_style.h"
#include "solution/ui/solution_palette.h"

namespace solution {

namespace {

enum class FieldKind { required, plain, numeric, json, date, twoLines };

constexpr int kCellWidth = 248;

// The call's failure as text, none when it succeeded.
QCoro::Task<std::optional<QString>> saveOutcome(QCoro::Task<> task) {
    try {
        co_await std::move(task);
        co_return std::nullopt;
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    } catch (...) {
        co_return QStringLiteral("unknown error");
    }
}

std::optional<QString> optionalText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QString initialText(const QString& key, const NormAdminRecord& r) {
    auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    if (key == QLatin1String("toolId")) return r.toolId;
    if (key == QLatin1String("metricId")) return r.metricId;
    if (key == QLatin1String("version")) return r.version;
    if (key == QLatin1String("ageBand")) return text(r.ageBand);
    if (key == QLatin1String("grade")) return text(r.grade);
    if (key == QLatin1String("sex")) return text(r.sex);
    if (key == QLatin1String("scene")) return text(r.scene);
    if (key == QLatin1String("sampleSize"))
        return r.sampleSize ? QString::number(*r.sampleSize) : QString();
    if (key == QLatin1String("mean")) return r.mean ? normformat::real(*r.mean) : QString();
    if (key == QLatin1String("standardDeviation"))
        return r.standardDeviation ? normformat::real(*r.standardDeviation) : QString();
    if (key == QLatin1String("riskDirection")) return text(r.riskDirection);
    if (key == QLatin1String("percentileCutoffs"))
        return normformat::cutoffsJson(r.percentileCutoffs);
    if (key == QLatin1String("validFrom")) return normformat::isoText(r.validFrom);
    if (key == QLatin1String("validTo")) return normformat::isoText(r.validTo);
    if (key == QLatin1String("source")) return text(r.source);
    if (key == QLatin1String("sourceDescription")) return text(r.sourceDescription);
    if (key == QLatin1String("changeNote")) return text(r.changeNote);
    return {};
}

}  // namespace

struct NormEditorPanel::FieldDef {
    QString section;
    QString key;
    QString label;
    FieldKind kind;
};

const QList<NormEditorPanel::FieldDef>& NormEditorPanel::fields() {
    static const QList<FieldDef> kFields = [] {
        auto field = [](const char* section, const char* key, const char* label, FieldKind kind) {
            return FieldDef{QString::fromUtf8(section), QString::fromUtf8(key),
                            QString::fromUtf8(label), kind};
        };
        return QList<FieldDef>{
            field("基础信息", "toolId", "工具 ID", FieldKind::required),
            field("基础信息", "metricId", "指标 ID", FieldKind::required),
            field("基础信息", "version", "版本", FieldKind::required),
            field("适用范围", "ageBand", "年龄段", FieldKind::plain),
            field("适用范围", "grade", "年级", FieldKind::plain),
            field("适用范围", "sex", "性别", FieldKind::plain),
            field("适用范围", "scene", "场景", FieldKind::plain),
            field("统计参数", "sampleSize", "样本量", FieldKind::numeric),
            field("统计参数", "mean", "均值", FieldKind::numeric),
            field("统计参数", "standardDeviation", "标准差", FieldKind::numeric),
            field("统计参数", "riskDirection", "风险方向", FieldKind::plain),
            field("百分位与有效期", "percentileCutoffs", "百分位 JSON", FieldKind::json),
            field("百分位与有效期", "validFrom", "生效时间（ISO）", FieldKind::date),
            field("百分位与有效期", "validTo", "失效时间（ISO）", FieldKind::date),
            field("来源与说明", "source", "来源", FieldKind::plain),
            field("来源与说明", "sourceDescription", "来源说明", FieldKind::twoLines),
            field("来源与说明", "changeNote", "变更说明", FieldKind::twoLines),
        };
    }();
    return kFields;
}

QString normFieldMessage(const QString& key, const QString& label, bool required,
                         const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return required ? QStringLiteral("请输入") + label : QString();
    if (key == QLatin1String("sampleSize"))
        return readNormWholeNumber(trimmed) ? QString() : QStringLiteral("请输入有效数字");
    if (key == QLatin1String("mean") || key == QLatin1String("standardDeviation"))
        return readNormRealNumber(trimmed) ? QString() : QStringLiteral("请输入有效数字");
    if (key == QLatin1String("validFrom") || key == QLatin1String("validTo"))
        return readNormDate(trimmed) ? QString() : QStringLiteral("请输入 ISO 日期");
    if (key == QLatin1String("percentileCutoffs")) {
        switch (readNormCutoffs(trimmed).problem) {
            case NormCutoffProblem::none:
                return {};
            case NormCutoffProblem::notJson:
                return QStringLiteral("必须是有效 JSON");
            case NormCutoffProblem::notNumberMap:
                return QStringLiteral("必须是 string-number map");
        }
    }
    return {};
}

NormEditorPanel::NormEditorPanel(std::optional<NormAdminRecord> record,
                                 NormEditorCallbacks callbacks, QWidget* parent)
    : NormDrawerFrame(kWidth, parent),
      _record(std::move(record)),
      _callbacks(std::move(callbacks)) {
    setObjectName(QStringLiteral("solution-norm-editor"));
    const auto& tokens = framework::AppTheme::tokens();
    const SolutionPalette palette;
    const bool editing = _record.has_value();
    auto* column = new QVBoxLayout(this);
    // The frame's own contents margin already keeps the layout off its shadow strip.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 12, 12);
    auto* icon = new QLabel(header);
    icon->setPixmap(
        framework::kitIconPixmap(editing ? QStringLiteral("edit_note") : QStringLiteral("note_add"),
                                 palette.primary, 22, devicePixelRatioF()));
    headerRow->addWidget(icon);
    headerRow->addWidget(
        solutionText(editing ? QStringLiteral("编辑常模草稿") : QStringLiteral("新建常模草稿"),
                     header, 18, 700),
        1);
    _close = new QToolButton(header);
    _close->setObjectName(QStringLiteral("solution-norm-editor-close"));
    _close->setIcon(
        framework::kitIcon(QStringLiteral("close"), tokens.scheme.onSurfaceVariant, 20));
    _close->setToolTip(QStringLiteral("关闭编辑器"));
    _close->setAccessibleName(QStringLiteral("关闭编辑器"));
    _close->setAutoRaise(true);
    connect(_close, &QToolButton::clicked, this, [this] {
        if (_callbacks.onCancel) _callbacks.onCancel();
    });
    headerRow->addWidget(_close);
    column->addWidget(header);

    QScrollArea* scroll =
        solutionVerticalScroll(QStringLiteral("solution-norm-editor-scroll"), this);
    auto* body = new QWidget(scroll);
    body->setStyleSheet(solutionInputStyle(SolutionPalette{}.primary));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 4, 16, 16);
    bodyColumn->setSpacing(16);
    QString current;
    QWidget* cells = nullptr;
    QLayout* cellLayout = nullptr;
    for (const FieldDef& field : fields()) {
        if (field.section != current) {
            current = field.section;
            bodyColumn->addWidget(new SectionTitle(field.section, body));
            cells = new QWidget(body);
            const bool stacked = field.section == QStringLiteral("来源与说明");
            if (stacked) {
                auto* stack = new QVBoxLayout(cells);
                stack->setContentsMargins(0, 0, 0, 0);
                stack->setSpacing(12);
                cellLayout = stack;
            } else {
                auto* flow = new framework::FlowLayout(12, 12, cells);
                flow->setContentsMargins(0, 0, 0, 0);
                cellLayout = flow;
            }
            cells->setProperty("stacked", stacked);
            bodyColumn->addWidget(cells);
        }
        const QString initial = _record ? initialText(field.key, *_record) : QString();
        QWidget* cell = buildField(field, initial, cells);
        if (!cells->property("stacked").toBool()) cell->setFixedWidth(kCellWidth);
        cellLayout->addWidget(cell);
    }
    _errorLine = solutionText(QString(), body, 13, 400, palette.danger);
    _errorLine->setObjectName(QStringLiteral("solution-norm-editor-error"));
    bodyColumn->addWidget(_errorLine);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 12, 20, 16);
    footerRow->setSpacing(8);
    footerRow->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("取消"), footer);
    _cancel->setObjectName(QStringLiteral("solution-norm-editor-cancel"));
    _cancel->setProperty("kitButton", "text");
    connect(_cancel, &QPushButton::clicked, this, [this] {
        if (_callbacks.onCancel) _callbacks.onCancel();
    });
    footerRow->addWidget(_cancel);
    _submit = new QPushButton(footer);
    _submit->setObjectName(QStringLiteral("solution-norm-editor-save"));
    _submit->setProperty("kitButton", "elevated");
    connect(_submit, &QPushButton::clicked, this, [this] { save(); });
    _submit->setMinimumWidth(120);
    _spinner = new framework::CircularSpinner(14, tokens.scheme.onPrimary, _submit);
    footerRow->addWidget(_submit);
    column->addWidget(footer);
    redraw();
}

QWidget* NormEditorPanel::buildField(const FieldDef& field, const QString& initial,
                                     QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(solutionText(field.label, cell, 12, 500,
                                   framework::AppTheme::tokens().scheme.onSurfaceVariant));
    QWidget* input = nullptr;
    if (field.kind == FieldKind::twoLines) {
        auto* edit = new QPlainTextEdit(initial, cell);
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(2 * edit->fontMetrics().lineSpacing() + 20);
        input = edit;
    } else {
        auto* edit = new QLineEdit(initial, cell);
        if (field.kind == FieldKind::numeric)
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(edit, &QLineEdit::returnPressed, this, [this] { save(); });
        input = edit;
    }
    input->setObjectName(QStringLiteral("solution-norm-field-") + field.key);
    input->setAccessibleName(field.label);
    column->addWidget(input);
    QLabel* message = solutionText(QString(), cell, 11, 400, SolutionPalette{}.danger);
    message->setObjectName(QStringLiteral("solution-norm-message-") + field.key);
    message->hide();
    column->addWidget(message);
    _inputs.insert(field.key, input);
    _messages.insert(field.key, message);
    return cell;
}

void NormEditorPanel::setText(const QString& key, const QString& text) {
    QWidget* input = _inputs.value(key);
    if (auto* line = qobject_cast<QLineEdit*>(input)) line->setText(text);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(input)) plain->setPlainText(text);
}

QString NormEditorPanel::text(const QString& key) const {
    QWidget* input = _inputs.value(key);
    if (auto* line = qobject_cast<QLineEdit*>(input)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(input)) return plain->toPlainText();
    return {};
}

QString NormEditorPanel::message(const QString& key) const {
    QLabel* label = _messages.value(key);
    return label && !label->isHidden() ? label->text() : QString();
}

bool NormEditorPanel::validate() {
    bool valid = true;
    QWidget* firstInvalid = nullptr;
    for (const FieldDef& field : fields()) {
        const QString message = normFieldMessage(
            field.key, field.label, field.kind == FieldKind::required, text(field.key));
        QLabel* label = _messages.value(field.key);
        label->setText(message);
        label->setVisible(!message.isEmpty());
        if (!message.isEmpty()) {
            valid = false;
            if (!firstInvalid) firstInvalid = _inputs.value(field.key);
        }
    }
    if (firstInvalid) firstInvalid->setFocus(Qt::OtherFocusReason);
    return valid;
}

NormAdminDraftFields NormEditorPanel::readFields() const {
    NormAdminDraftFields::Input in;
    in.toolId = text(QStringLiteral("toolId"));
    in.metricId = text(QStringLiteral("metricId"));
    in.version = text(QStringLiteral("version"));
    in.ageBand = optionalText(text(QStringLiteral("ageBand")));
    in.grade = optionalText(text(QStringLiteral("grade")));
    in.sex = optionalText(text(QStringLiteral("sex")));
    in.scene = optionalText(text(QStringLiteral("scene")));
    in.sampleSize = readNormWholeNumber(text(QStringLiteral("sampleSize")));
    in.mean = readNormRealNumber(text(QStringLiteral("mean")));
    in.standardDeviation = readNormRealNumber(text(QStringLiteral("standardDeviation")));
    in.riskDirection = optionalText(text(QStringLiteral("riskDirection")));
    const QString cutoffs = text(QStringLiteral("percentileCutoffs")).trimmed();
    if (!cutoffs.isEmpty()) in.percentileCutoffs = readNormCutoffs(cutoffs).values;
    in.validFrom = readNormDate(text(QStringLiteral("validFrom")));
    in.validTo = readNormDate(text(QStringLiteral("validTo")));
    in.source = optionalText(text(QStringLiteral("source")));
    in.sourceDescription = optionalText(text(QStringLiteral("sourceDescription")));
    in.changeNote = optionalText(text(QStringLiteral("changeNote")));
    return NormAdminDraftFields(std::move(in));
}

void NormEditorPanel::save() {
    if (_saving || !validate() || !_callbacks.onSubmit) return;
    NormAdminDraftFields draft = readFields();
    _saving = true;
    _error.reset();
    redraw();
    framework::bindTo(
        this, saveOutcome(_callbacks.onSubmit(std::move(draft))),
        [this](std::optional<QString> failure) {
            if (!failure) {
                if (_callbacks.onSaved) _callbacks.onSaved();
                return;
            }
            _saving = false;
            _error = QStringLiteral("保存失败：") + *failure;
            redraw();
        },
        QStringLiteral("Saving a norm draft"));
}

void NormEditorPanel::redraw() {
    for (QWidget* input : std::as_const(_inputs)) input->setEnabled(!_saving);
    _close->setEnabled(!_saving);
    _cancel->setEnabled(!_saving);
    _submit->setEnabled(!_saving);
    const QColor onPrimary = framework::AppTheme::tokens().scheme.onPrimary;
    _submit->setText(_saving ? QStringLiteral("保存中…") : QStringLiteral("保存草稿"));
    _submit->setIcon(_saving ? QIcon() : framework::kitIcon(QStringLiteral("save"), onPrimary, 18));
    _spinner->setVisible(_saving);
    if (_saving) _spinner->move(10, (_submit->height() - _spinner->height()) / 2);
    _errorLine->setText(_error.value_or(QString()));
    _errorLine->setVisible(_error.has_value());
}

}  // namespace solution
