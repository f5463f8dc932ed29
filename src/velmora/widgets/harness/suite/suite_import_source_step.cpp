#include "velmora/widgets/harness/suite/suite_import_source_step.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/widgets/harness/harness_dialog.h"

namespace velmora::suite_import {

namespace {

bool SuiteImportScope::*const kScopeFlags[] = {
    &SuiteImportScope::importPlugins, &SuiteImportScope::importSkills,
    &SuiteImportScope::importScenarios, &SuiteImportScope::importGlobalPolicies,
    &SuiteImportScope::importAgentPolicies};

QToolButton* modeButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

}  // namespace

SuiteImportSourceStep::SuiteImportSourceStep(SharedSuiteImportState state, SuiteStepActions actions,
                                             QWidget* parent)
    : SuiteImportStep(parent), _state(std::move(state)), _actions(std::move(actions)) {
    setObjectName(QStringLiteral("suiteSourceStep"));
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(suiteStepHeader(QStringLiteral("套件批量导入"), _actions.close, this));
    column->addWidget(
        suiteLabel(QStringLiteral("从 manifest.json 一键批量导入插件包、技能包、场景包和策略配置"),
                   this, t.scheme.onSurfaceVariant));
    QLabel* context =
        suiteLabel(QStringLiteral("ⓘ 当前上下文：product=") + QString::number(_state->product()) +
                       QStringLiteral("  layer=") + _state->layer(),
                   this);
    context->setObjectName(QStringLiteral("suiteContext"));
    column->addWidget(context);
    QLabel* warning =
        suiteLabel(QStringLiteral("⚠ 策略按 (policyKey, merchant, product, languageType) "
                                  "隔离；导入不会将其它 product 的策略视为当前产品资源。"),
                   this, t.kit.orange);
    warning->setWordWrap(true);
    column->addWidget(warning);

    column->addWidget(suiteLabel(QStringLiteral("导入方式"), this));
    auto* modes = new QHBoxLayout();
    modes->setSpacing(0);
    _localMode = modeButton(QStringLiteral("⇪ 本地文件"), QStringLiteral("suiteModeLocal"), this);
    _urlMode = modeButton(QStringLiteral("🔗 Manifest URL"), QStringLiteral("suiteModeUrl"), this);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(_localMode);
    group->addButton(_urlMode);
    const auto setMode = [this](SuiteImportMode mode) {
        _state->update([mode](SuiteImportFields& f) { f.mode = mode; });
    };
    connect(_localMode, &QToolButton::clicked, this,
            [setMode] { setMode(SuiteImportMode::localFile); });
    connect(_urlMode, &QToolButton::clicked, this,
            [setMode] { setMode(SuiteImportMode::manifestUrl); });
    modes->addWidget(_localMode);
    modes->addWidget(_urlMode);
    modes->addStretch(1);
    column->addLayout(modes);

    _filePanel = new QWidget(this);
    auto* fileColumn = new QVBoxLayout(_filePanel);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    fileColumn->addWidget(suiteLabel(QStringLiteral("选择本地 JSON 文件"), _filePanel));
    auto* fileRow = new QHBoxLayout();
    auto* frame = new QFrame(_filePanel);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameRow = new QHBoxLayout(frame);
    frameRow->setContentsMargins(8, 4, 8, 4);
    auto* name = new framework::ElidedLabel(QString(), 1, frame);
    name->setObjectName(QStringLiteral("suiteFileName"));
    _fileName = name;
    frameRow->addWidget(_fileName, 1);
    fileRow->addWidget(frame, 1);
    QPushButton* pick =
        suiteButton(QStringLiteral("📁 选择文件…"), QStringLiteral("suitePickFile"), _filePanel);
    connect(pick, &QPushButton::clicked, this, [this] { _actions.pickFile(); });
    fileRow->addWidget(pick);
    fileColumn->addLayout(fileRow);
    fileColumn->addWidget(
        suiteLabel(QStringLiteral("支持 .json 格式的 manifest 文件，适用于离线环境。"), _filePanel,
                   t.scheme.onSurfaceVariant));
    column->addWidget(_filePanel);

    _urlPanel = new QWidget(this);
    auto* urlColumn = new QVBoxLayout(_urlPanel);
    urlColumn->setContentsMargins(0, 0, 0, 0);
    urlColumn->addWidget(suiteLabel(QStringLiteral("Manifest URL"), _urlPanel));
    _url = new QLineEdit(_urlPanel);
    _url->setObjectName(QStringLiteral("suiteUrl"));
    harnessFieldBox(_url);
    _url->setPlaceholderText(QStringLiteral("http(s)://harness.example.org/.../manifest.json"));
    connect(_url, &QLineEdit::textEdited, this, [this](const QString& text) {
        _state->update([&text](SuiteImportFields& f) { f.urlText = text; });
    });
    urlColumn->addWidget(_url);
    column->addWidget(_urlPanel);

    column->addWidget(suiteLabel(QStringLiteral("导入范围"), this));
    auto* boxes = new QWidget(this);
    auto* flow = new framework::FlowLayout(12, 6, boxes);
    const QStringList labels{QStringLiteral("插件包（Plugins）"),
                             QStringLiteral("技能包（Skills）"),
                             QStringLiteral("场景包（Scenarios）"), QStringLiteral("全局策略"),
                             QStringLiteral("智能体策略")};
    for (int i = 0; i < labels.size(); ++i) {
        auto* box = new QCheckBox(labels[i], boxes);
        box->setObjectName(QStringLiteral("suiteScope%1").arg(i));
        bool SuiteImportScope::*flag = kScopeFlags[i];
        connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
            if (_state->fields().scope.*flag == on) return;
            _state->update([flag, on](SuiteImportFields& f) { f.scope.*flag = on; });
        });
        flow->addWidget(box);
        _scope.append(box);
    }
    column->addWidget(boxes);

    // A failure can list many rule violations: they scroll in the room above the buttons.
    _errorScroll = new QScrollArea(this);
    _errorScroll->setObjectName(QStringLiteral("suiteLoadErrorScroll"));
    _errorScroll->setFrameShape(QFrame::NoFrame);
    _errorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _errorScroll->setWidgetResizable(true);
    _errorScroll->viewport()->setAutoFillBackground(false);
    auto* errorHolder = new QWidget(_errorScroll);
    errorHolder->setAutoFillBackground(false);
    auto* errorColumn = new QVBoxLayout(errorHolder);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    _error = suiteLabel({}, errorHolder, t.scheme.onErrorContainer);
    _error->setObjectName(QStringLiteral("suiteLoadError"));
    _error->setWordWrap(true);
    _error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _error->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; "
                                         "border-radius: 6px; padding: 8px; color: %3; }")
                              .arg(t.scheme.errorContainer.name(), t.scheme.error.name(),
                                   t.scheme.onErrorContainer.name()));
    errorColumn->addWidget(_error);
    errorColumn->addStretch(1);
    _errorScroll->setWidget(errorHolder);
    column->addWidget(_errorScroll, 1);
    column->addStretch(0);

    QPushButton* cancel = suiteButton(QStringLiteral("取消"), QStringLiteral("suiteCancel"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { _actions.close(); });
    _next = suiteButton(QStringLiteral("下一步：解析 →"), QStringLiteral("suiteNext"), this, true);
    connect(_next, &QPushButton::clicked, this, [this] {
        if (canProceed(_state->fields())) _actions.loadPreview();
    });
    column->addLayout(suiteButtonRow({cancel, _next}));
}

void SuiteImportSourceStep::refresh(const SuiteImportFields& fields) {
    const auto& t = framework::AppTheme::tokens();
    const bool local = fields.mode == SuiteImportMode::localFile;
    _localMode->setChecked(local);
    _urlMode->setChecked(!local);
    _filePanel->setVisible(local);
    _urlPanel->setVisible(!local);
    auto* name = static_cast<framework::ElidedLabel*>(_fileName);
    if (fields.pickedFile) {
        name->setFullText(fields.pickedFile->name);
        name->setToolTip(fields.pickedFile->name.toHtmlEscaped());
        framework::setTextColour(name, t.scheme.onSurface);
        name->setFont(QFont(QStringLiteral("monospace")));
    } else {
        name->setFullText(QStringLiteral("没有选择文件"));
        name->setToolTip({});
        framework::setTextColour(name, t.scheme.onSurfaceVariant);
        name->setFont(font());
    }
    // Only an outside change reaches the field: typing already matches, and its caret stays.
    if (_url->text() != fields.urlText) _url->setText(fields.urlText);
    for (int i = 0; i < _scope.size(); ++i) {
        const bool on = fields.scope.*kScopeFlags[i];
        if (_scope[i]->isChecked() != on) _scope[i]->setChecked(on);
    }
    _errorScroll->setVisible(fields.loadingError.has_value());
    _error->setText(fields.loadingError ? QStringLiteral("⛔ ") + *fields.loadingError : QString());
    _next->setEnabled(canProceed(fields));
}

}  // namespace velmora::suite_import
