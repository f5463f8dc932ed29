#include "velmora/widgets/harness/widgets/harness_policy_editor_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"
#include "velmora/widgets/harness/widgets/harness_policy_content.h"
#include "velmora/widgets/harness/widgets/harness_policy_item_cards.h"

namespace velmora {

namespace {

struct PolicyTypeTexts {
    const char* type;
    const char* title;
    const char* empty;
};

// The empty-list hints keep their quotation marks as written.
const PolicyTypeTexts kPolicyTypeTexts[] = {
    {"plugin", "Plugin 策略项", "暂无插件策略，点击”新增”创建。"},
    {"skill", "Skill 策略项", "暂无技能策略，点击”新增”创建。"},
    {"scenario", "Scenario 策略项", "暂无场景策略，点击“新增”创建。"},
    {"agent", "Agent 策略项", "暂无智能体策略，点击”新增”创建。"},
};

const PolicyTypeTexts* policyTypeTexts(const QString& type) {
    for (const PolicyTypeTexts& t : kPolicyTypeTexts) {
        if (type == QLatin1String(t.type)) return &t;
    }
    return nullptr;
}

int draftItemCount(const HarnessPolicyDraft& draft, const QString& type) {
    if (type == QLatin1String("plugin")) return int(draft.pluginItems.size());
    if (type == QLatin1String("skill")) return int(draft.skillItems.size());
    if (type == QLatin1String("scenario")) return int(draft.scenarioItems.size());
    if (type == QLatin1String("agent")) return int(draft.agentItems.size());
    return 0;
}

QPushButton* editorButton(const QString& icon, const QString& text, const QString& name,
                          QWidget* parent) {
    auto* button = new QPushButton(
        framework::kitIcon(icon, framework::AppTheme::tokens().scheme.primary, 16), text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

HarnessPolicyEditorPanel::HarnessPolicyEditorPanel(HarnessDetailSettingsPageState* state,
                                                   QWidget* parent)
    : QWidget(parent), _state(state) {
    setObjectName(QStringLiteral("policyEditorPanel"));
    const auto& t = framework::AppTheme::tokens();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("policyEditorScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // A scroll bar that came and went with the content's height would narrow and widen every
    // field and re-wrap the texts under the pointer.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    QLabel* title = harnessLabel(QStringLiteral("策略编辑器"), body);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    column->addWidget(title);

    _dirtyChip = new QFrame(body);
    _dirtyChip->setObjectName(QStringLiteral("policyDirtyChip"));
    auto* chipRow = new QHBoxLayout(_dirtyChip);
    chipRow->setContentsMargins(8, 2, 8, 2);
    auto* editIcon = new QLabel(_dirtyChip);
    editIcon->setPixmap(framework::kitIconPixmap(QStringLiteral("edit"), t.kit.orange, 14));
    chipRow->addWidget(editIcon);
    chipRow->addWidget(harnessLabel(QStringLiteral("存在未保存修改"), _dirtyChip, t.kit.orange));
    // The chip's row stays while the chip is hidden, so the first edit moves nothing below it.
    QSizePolicy chipPolicy = _dirtyChip->sizePolicy();
    chipPolicy.setRetainSizeWhenHidden(true);
    _dirtyChip->setSizePolicy(chipPolicy);
    auto* chipHolder = new QHBoxLayout();
    chipHolder->addWidget(_dirtyChip);
    chipHolder->addStretch(1);
    column->addLayout(chipHolder);

    column->addWidget(harnessLabel(QStringLiteral("policyKey"), body, t.kit.grey600));
    _policyKey = new QLineEdit(body);
    _policyKey->setObjectName(QStringLiteral("policyKeyField"));
    harnessFieldBox(_policyKey);
    connect(_policyKey, &QLineEdit::textEdited, this,
            [this](const QString& text) { _state->editPolicyKey(text); });
    column->addWidget(_policyKey);

    auto* typeCard = new QFrame(body);
    typeCard->setObjectName(QStringLiteral("policyTypeEditor"));
    typeCard->setFrameShape(QFrame::StyledPanel);
    auto* typeColumn = new QVBoxLayout(typeCard);
    auto* header = new QHBoxLayout();
    _editorTitle = harnessLabel({}, typeCard);
    _editorTitle->setObjectName(QStringLiteral("policyEditorTitle"));
    QFont titleFont = _editorTitle->font();
    titleFont.setBold(true);
    _editorTitle->setFont(titleFont);
    header->addWidget(_editorTitle);
    header->addStretch(1);
    QPushButton* add = editorButton(QStringLiteral("add"), QStringLiteral("新增"),
                                    QStringLiteral("policyItemAdd"), typeCard);
    connect(add, &QPushButton::clicked, this, [this] { _state->addPolicyItem(); });
    header->addWidget(add);
    typeColumn->addLayout(header);
    _emptyText = harnessWrappedLabel({}, typeCard, t.kit.grey600);
    _emptyText->setObjectName(QStringLiteral("policyItemsEmpty"));
    typeColumn->addWidget(_emptyText);
    _items = new QWidget(typeCard);
    _itemColumn = new QVBoxLayout(_items);
    _itemColumn->setContentsMargins(0, 0, 0, 0);
    _itemColumn->setSpacing(8);
    typeColumn->addWidget(_items);
    column->addWidget(typeCard);

    auto* previewCard = new QFrame(body);
    previewCard->setFrameShape(QFrame::StyledPanel);
    auto* previewColumn = new QVBoxLayout(previewCard);
    _previewToggle = new QToolButton(previewCard);
    _previewToggle->setObjectName(QStringLiteral("jsonPreviewToggle"));
    _previewToggle->setText(QStringLiteral("JSON 预览"));
    _previewToggle->setCheckable(true);
    _previewToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont toggleFont = _previewToggle->font();
    toggleFont.setBold(true);
    _previewToggle->setFont(toggleFont);
    _previewToggle->setAutoRaise(true);
    previewColumn->addWidget(_previewToggle);
    _preview = new QLabel(previewCard);
    _preview->setObjectName(QStringLiteral("jsonPreview"));
    _preview->setTextFormat(Qt::PlainText);
    _preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _preview->setFont(QFont(QStringLiteral("monospace")));
    _preview->setWordWrap(true);
    previewColumn->addWidget(_preview);
    connect(_previewToggle, &QToolButton::toggled, this, [this](bool open) {
        _state->setJsonPreviewExpanded(open);
        syncPreview();
    });
    column->addWidget(previewCard);

    auto* actions = new QWidget(body);
    auto* flow = new framework::FlowLayout(8, 8, actions);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _newDraft = editorButton(QStringLiteral("add"), QStringLiteral("新建草稿"),
                             QStringLiteral("policyNewDraft"), actions);
    _copy = editorButton(QStringLiteral("content_copy"), QStringLiteral("复制为新策略"),
                         QStringLiteral("policyCopy"), actions);
    _delete = editorButton(QStringLiteral("delete"), QStringLiteral("删除当前策略"),
                           QStringLiteral("policyDelete"), actions);
    _save = new QPushButton(framework::kitIcon(QStringLiteral("save"), t.scheme.primary, 16), {},
                            actions);
    _save->setObjectName(QStringLiteral("policySave"));
    _save->setAutoDefault(false);
    _save->setDefault(true);
    for (QPushButton* b : {_newDraft, _copy, _delete, _save}) flow->addWidget(b);
    connect(_newDraft, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(_state->createNewPolicyDraft(),
                                 QStringLiteral("harness policy new draft"));
    });
    connect(_copy, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(_state->duplicateSelectedPolicyAsNew(),
                                 QStringLiteral("harness policy copy"));
    });
    connect(_delete, &QPushButton::clicked, this, [this] {
        if (!_state->selectedPolicy()) return;
        framework::fireAndForget(_state->deletePolicy(*_state->selectedPolicy()),
                                 QStringLiteral("harness policy delete"));
    });
    connect(_save, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(_state->savePolicy(), QStringLiteral("harness policy save"));
    });
    column->addWidget(actions);
    column->addStretch(1);
    scroll->setWidget(body);

    connect(_state, &HarnessDetailSettingsPageState::draftChanged, this,
            &HarnessPolicyEditorPanel::syncDraft);
    connect(_state, &HarnessDetailSettingsPageState::draftDirtyChanged, this,
            &HarnessPolicyEditorPanel::syncDirty);
    connect(_state, &HarnessDetailSettingsPageState::draftEdited, this,
            &HarnessPolicyEditorPanel::syncPreview);
    connect(_state, &HarnessDetailSettingsPageState::loadingChanged, this,
            &HarnessPolicyEditorPanel::syncButtons);
    _previewToggle->setChecked(_state->jsonPreviewExpanded());
    syncDraft();
    syncDirty();
}

void HarnessPolicyEditorPanel::rebuildItems() {
    while (QLayoutItem* item = _itemColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int count = draftItemCount(_state->draft(), _state->policyType());
    for (int i = 0; i < count; ++i) _itemColumn->addWidget(buildPolicyItemCard(_state, i, _items));
    const PolicyTypeTexts* texts = policyTypeTexts(_state->policyType());
    _editorTitle->setText(texts ? QString::fromUtf8(texts->title) : QString());
    _emptyText->setText(texts ? QString::fromUtf8(texts->empty) : QString());
    _emptyText->setVisible(texts && count == 0);
}

void HarnessPolicyEditorPanel::syncDraft() {
    if (_policyKey->text() != _state->policyKeyText()) _policyKey->setText(_state->policyKeyText());
    rebuildItems();
    syncPreview();
    syncButtons();
}

void HarnessPolicyEditorPanel::syncDirty() { _dirtyChip->setVisible(_state->policyDraftDirty()); }

void HarnessPolicyEditorPanel::syncPreview() {
    const bool open = _state->jsonPreviewExpanded();
    _previewToggle->setIcon(
        framework::kitIcon(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                           framework::AppTheme::tokens().kit.grey600, 18));
    _preview->setVisible(open);
    if (!open) return;
    _preview->setText(buildPolicyContentJson(_state->draft(), _state->policyType(), true)
                          .value_or(QStringLiteral("{}")));
}

void HarnessPolicyEditorPanel::syncButtons() {
    const bool idle = !_state->loading();
    const bool selected = _state->selectedPolicy().has_value();
    _newDraft->setEnabled(idle);
    _copy->setEnabled(idle && selected);
    _delete->setEnabled(idle && selected);
    _save->setEnabled(idle);
    _save->setText(selected ? QStringLiteral("更新策略") : QStringLiteral("保存草稿"));
}

}  // namespace velmora
