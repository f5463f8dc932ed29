#include "velmora/widgets/harness/widgets/harness_policy_item_cards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/constants/harness_package_group.h"
#include "framework/constants/res_icons.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"
#include "velmora/widgets/harness/widgets/harness_policy_list_panel.h"
#include "velmora/widgets/harness/widgets/harness_registry_badges.h"

namespace velmora {

namespace {

using framework::HarnessPackageGroup;
using framework::ResIcons;

// The label a field of an item shows; its key stays the field's name for code that finds it.
QString itemFieldText(const QString& key) {
    static const QHash<QString, QString> texts = {
        {QStringLiteral("pluginId"), QStringLiteral("插件 ID *")},
        {QStringLiteral("skillId"), QStringLiteral("技能 ID *")},
        {QStringLiteral("scenarioId"), QStringLiteral("场景 ID *")},
        {QStringLiteral("agentId"), QStringLiteral("智能体 ID *")},
        {QStringLiteral("version"), QStringLiteral("版本")},
        {QStringLiteral("model"), QStringLiteral("模型")},
        {QStringLiteral("mode"), QStringLiteral("模式")},
        {QStringLiteral("agentName"), QStringLiteral("显示名称")},
        {QStringLiteral("icon"), QStringLiteral("图标")},
        {QStringLiteral("tools"), QStringLiteral("工具")},
        {QStringLiteral("skills"), QStringLiteral("技能")},
        {QStringLiteral("deniedTools"), QStringLiteral("禁用工具")},
        {QStringLiteral("requiredCapabilities"), QStringLiteral("所需能力")},
        {QStringLiteral("allowedPlatforms"), QStringLiteral("适用平台")},
        {QStringLiteral("priority"), QStringLiteral("优先级")},
        {QStringLiteral("scenarioName"), QStringLiteral("场景名称")},
        {QStringLiteral("description"), QStringLiteral("描述")},
        {QStringLiteral("groupId"), QStringLiteral("分组 *")},
        {QStringLiteral("enabled"), QStringLiteral("启用")},
        {QStringLiteral("required"), QStringLiteral("必需")},
    };
    return texts.value(key, key);
}

// The small grey label above the field `key`, named "itemLabel_" + key.
QLabel* itemFieldLabel(const QString& key, QWidget* parent) {
    QLabel* label =
        harnessLabel(itemFieldText(key), parent, framework::AppTheme::tokens().kit.grey600);
    label->setObjectName(QStringLiteral("itemLabel_") + key);
    QFont small = label->font();
    small.setPixelSize(12);
    label->setFont(small);
    return label;
}

// The widest a chip's text is shown; the tooltip holds the whole value.
constexpr int kChipTextWidth = 280;

// How long an edited id must rest before the registry is asked about it.
constexpr auto kRegistryPause = std::chrono::milliseconds(300);

// A labelled line edit for the field `key`, named "itemField_" + key, writing through `write` on
// every edit.
QWidget* itemTextField(const QString& key, const QString& value,
                       std::function<void(const QString&)> write, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(itemFieldLabel(key, holder));
    auto* edit = new QLineEdit(value, holder);
    edit->setObjectName(QStringLiteral("itemField_") + key);
    harnessFieldBox(edit);
    QObject::connect(edit, &QLineEdit::textEdited, holder, std::move(write));
    column->addWidget(edit);
    return holder;
}

std::optional<QString> trimmedOrAbsent(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QIcon resIcon(ResIcons::Entry entry, const QColor& colour, int size) {
    return framework::kitIcon(ResIcons::iconName(entry), colour, size);
}

// The draft item of the selected type at one position, for the parts the four kinds share.
struct ItemView {
    QString kindLabel;
    QString* id = nullptr;
    QString* version = nullptr;
    QString* groupId = nullptr;
    HarnessRegistryKind kind = HarnessRegistryKind::plugin;
    bool registryByPackage = true;
};

// The header line of a card; a click on it opens or closes the card.
class ItemHeaderRow : public QWidget {
public:
    ItemHeaderRow(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent), _onClick(std::move(onClick)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            _onClick();
        }
    }

private:
    std::function<void()> _onClick;
};

}  // namespace

QString policyItemTitle(const QString& kindLabel, const QString& id, int index) {
    return id.isEmpty() ? kindLabel + QStringLiteral(" #") + QString::number(index + 1) : id;
}

HarnessChipListField::HarnessChipListField(const QString& key, QList<QString> values,
                                           std::function<void(QList<QString>)> onChanged,
                                           QWidget* parent)
    : QWidget(parent), _values(std::move(values)), _onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("chipList_") + key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(itemFieldLabel(key, this));
    _chips = new QWidget(this);
    (new framework::FlowLayout(6, 6, _chips))->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(_chips);
    _input = new QLineEdit(this);
    _input->setObjectName(QStringLiteral("chipListInput"));
    harnessFieldBox(_input);
    _input->setPlaceholderText(QStringLiteral("+ 添加"));
    _input->setFixedWidth(120);
    connect(_input, &QLineEdit::returnPressed, this, [this] {
        const QString text = _input->text().trimmed();
        _input->clear();
        if (text.isEmpty() || _values.contains(text)) return;
        QList<QString> next = _values;
        next.append(text);
        _values = next;
        rebuildChips();
        _onChanged(next);
    });
    rebuildChips();
}

void HarnessChipListField::rebuildChips() {
    QLayout* flow = _chips->layout();
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (item->widget() != _input) delete item->widget();
        delete item;
    }
    for (const QString& value : _values) {
        auto* chip = new QToolButton(_chips);
        chip->setObjectName(QStringLiteral("chip"));
        // A long value is cut so that the chip, and the card with its buttons, stay in view.
        chip->setText(chip->fontMetrics().elidedText(value, Qt::ElideRight, kChipTextWidth) +
                      QStringLiteral("  ×"));
        chip->setToolTip(value.toHtmlEscaped());
        chip->setProperty("chipValue", value);
        connect(chip, &QToolButton::clicked, this, [this, value] {
            QList<QString> next = _values;
            next.removeOne(value);
            _values = next;
            // The chip that was clicked goes with the rebuild: run it from the event loop.
            QMetaObject::invokeMethod(
                this,
                [this, next] {
                    rebuildChips();
                    _onChanged(next);
                },
                Qt::QueuedConnection);
        });
        flow->addWidget(chip);
    }
    flow->addWidget(_input);
}

namespace {

// One card. The item is read and written through the state at its position; the card is built
// anew whenever the draft's lists change.
class PolicyItemCard : public QFrame {
public:
    PolicyItemCard(HarnessDetailSettingsPageState* state, int index, QWidget* parent)
        : QFrame(parent), _state(state), _index(index), _type(state->policyType()) {
        setObjectName(QStringLiteral("policyItemCard"));
        setFrameShape(QFrame::StyledPanel);
        _view = itemView();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 6, 6, 6);
        column->setSpacing(6);
        column->addWidget(buildHeader());
        if (_state->policyItemExpanded(_index)) {
            auto* divider = new QFrame(this);
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Plain);
            column->addWidget(divider);
            buildForm(column);
        }
        connect(_state->registryLookups(), &HarnessRegistryLookups::lookupFinished, this,
                [this](HarnessRegistryKind kind, const QString&) {
                    if (kind == _view.kind) syncRegistry();
                });
        _registryPause.setSingleShot(true);
        _registryPause.setInterval(kRegistryPause);
        connect(&_registryPause, &QTimer::timeout, this, [this] { syncRegistry(); });
        syncRegistry();
    }

private:
    HarnessPolicyDraft& draft() { return _state->draft(); }

    ItemView itemView() {
        ItemView v;
        if (_type == QLatin1String("plugin")) {
            auto& item = draft().pluginItems[_index];
            v = {QStringLiteral("Plugin"),
                 &item.pluginId,
                 &item.version,
                 &item.groupId,
                 HarnessRegistryKind::plugin,
                 true};
        } else if (_type == QLatin1String("skill")) {
            auto& item = draft().skillItems[_index];
            v = {QStringLiteral("Skill"),    &item.skillId, &item.version, &item.groupId,
                 HarnessRegistryKind::skill, true};
        } else if (_type == QLatin1String("scenario")) {
            auto& item = draft().scenarioItems[_index];
            v = {QStringLiteral("Scenario"),
                 &item.scenarioId,
                 &item.version,
                 &item.groupId,
                 HarnessRegistryKind::scenario,
                 true};
        } else {
            auto& item = draft().agentItems[_index];
            v = {QStringLiteral("Agent"),     &item.agentId, nullptr, nullptr,
                 HarnessRegistryKind::plugin, false};
        }
        return v;
    }

    bool isAgent() const { return !_view.registryByPackage; }
    HarnessAgentPolicyItem& agent() { return draft().agentItems[_index]; }

    QWidget* buildHeader() {
        const auto& t = framework::AppTheme::tokens();
        const QPointer<HarnessDetailSettingsPageState> state(_state);
        const int index = _index;
        // The toggle rebuilds this card: it runs after the click.
        _header = new ItemHeaderRow(
            [state, index] {
                QMetaObject::invokeMethod(
                    state.data(),
                    [state, index] {
                        if (state) state->togglePolicyItemExpanded(index);
                    },
                    Qt::QueuedConnection);
            },
            this);
        _header->setObjectName(QStringLiteral("policyItemHeader"));
        auto* row = new QHBoxLayout(_header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        const bool open = _state->policyItemExpanded(_index);
        auto* chevron = new QLabel(_header);
        chevron->setPixmap(framework::kitIconPixmap(
            open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), t.kit.grey600,
            18));
        row->addWidget(chevron);
        const QColor colour = harnessPolicyTypeColor(_type);
        if (isAgent()) {
            _agentIcon = new QLabel(_header);
            _agentIcon->setObjectName(QStringLiteral("policyItemIcon"));
            _agentIcon->setProperty("iconValue",
                                    ResIcons::value(ResIcons::fromValue(agent().icon)));
            _agentIcon->setPixmap(framework::kitIconPixmap(
                ResIcons::iconName(ResIcons::fromValue(agent().icon)), colour, 18));
            row->addWidget(_agentIcon);
        }
        auto* titles = new QVBoxLayout();
        titles->setSpacing(0);
        _title = harnessLabel({}, _header, colour);
        _title->setObjectName(QStringLiteral("policyItemTitle"));
        QFont bold = _title->font();
        bold.setBold(true);
        _title->setFont(bold);
        titles->addWidget(_title);
        if (isAgent()) {
            _subtitle = harnessLabel({}, _header, t.kit.grey600);
            _subtitle->setObjectName(QStringLiteral("policyItemAgentName"));
            // The name's line stays while it is empty, so typing the name moves no field; it is
            // as tall as a line of Chinese, whose fallback font is taller than the Latin one.
            QSizePolicy keep = _subtitle->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            _subtitle->setSizePolicy(keep);
            _subtitle->setMinimumHeight(
                _subtitle->fontMetrics()
                    .boundingRect(QRect(), Qt::TextSingleLine, QStringLiteral("名Ag"))
                    .height());
            titles->addWidget(_subtitle);
        }
        row->addLayout(titles);
        if (!open) {
            _muted = harnessLabel({}, _header, t.kit.grey600);
            _muted->setObjectName(QStringLiteral("policyItemVersion"));
            QFont small = _muted->font();
            small.setPixelSize(11);
            _muted->setFont(small);
            row->addWidget(_muted);
        }
        row->addStretch(1);
        _dotHolder = new QWidget(_header);
        auto* dotRow = new QHBoxLayout(_dotHolder);
        dotRow->setContentsMargins(0, 0, 0, 0);
        row->addWidget(_dotHolder);
        auto* remove = new QToolButton(_header);
        remove->setObjectName(QStringLiteral("policyItemDelete"));
        remove->setIcon(framework::kitIcon(QStringLiteral("delete"), t.scheme.error, 18));
        remove->setToolTip(QStringLiteral("删除"));
        connect(remove, &QToolButton::clicked, this, [state, index] {
            QMetaObject::invokeMethod(
                state.data(),
                [state, index] {
                    if (state) state->removePolicyItem(index);
                },
                Qt::QueuedConnection);
        });
        row->addWidget(remove);
        syncHeader();
        return _header;
    }

    void syncHeader() {
        _title->setText(policyItemTitle(_view.kindLabel, *_view.id, _index));
        if (_subtitle) {
            const QString name = agent().agentName.value_or(QString());
            _subtitle->setText(name);
            _subtitle->setVisible(!name.isEmpty());
        }
        if (_muted) {
            const QString text = isAgent()                  ? agent().model
                                 : _view.version->isEmpty() ? QString()
                                                            : QStringLiteral("v") + *_view.version;
            _muted->setText(text);
            _muted->setVisible(!text.isEmpty());
        }
    }

    // Without `askRegistry` an id the loaded lists lack shows none and the registry is not asked.
    RegistryMatchState registryState(bool askRegistry) {
        const HarnessRegistryIndex& index = _state->registryIndex();
        if (isAgent()) {
            return index.resolveAgentRegistryState(agent().agentId,
                                                   agent().agentName.value_or(QString()));
        }
        RegistryMatchState sync = RegistryMatchState::none;
        switch (_view.kind) {
            case HarnessRegistryKind::plugin:
                sync = index.resolvePluginRegistryState(*_view.id, *_view.version, *_view.groupId);
                break;
            case HarnessRegistryKind::skill:
                sync = index.resolveSkillRegistryState(*_view.id, *_view.version, *_view.groupId);
                break;
            case HarnessRegistryKind::scenario:
                sync =
                    index.resolveScenarioRegistryState(*_view.id, *_view.version, *_view.groupId);
                break;
        }
        if (sync != RegistryMatchState::none || !askRegistry) return sync;
        return _state->registryLookups()->resolveRegistryStateAsync(_view.kind, *_view.id,
                                                                    *_view.version);
    }

    void syncRegistry(bool askRegistry = true) {
        const RegistryMatchState state = registryState(askRegistry);
        QLayout* dotRow = _dotHolder->layout();
        while (QLayoutItem* item = dotRow->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        QWidget* dot = buildRegistryStateDot(state, registryStateTooltip(state), _dotHolder);
        dot->setObjectName(QStringLiteral("policyItemDot"));
        dotRow->addWidget(dot);
        if (_badgeSlot)
            _badgeSlot->setBadge(*_view.id, state, isAgent() ? QString() : *_view.version);
    }

    // A text edit of the form: the header and the registry follow, and the draft is changed.
    void edited() {
        syncHeader();
        // The registry hears the id once typing pauses, not every partial id on the way.
        syncRegistry(false);
        _registryPause.start();
        _state->notePolicyItemEdited();
    }

    std::function<void(const QString&)> trimmedInto(QString* field) {
        return [this, field](const QString& text) {
            *field = text.trimmed();
            edited();
        };
    }

    std::function<void(const QString&)> optionalInto(std::optional<QString>* field) {
        return [this, field](const QString& text) {
            *field = trimmedOrAbsent(text);
            edited();
        };
    }

    std::function<void(QList<QString>)> listInto(QList<QString>* field) {
        return [this, field](QList<QString> values) {
            *field = std::move(values);
            _state->notePolicyItemEdited();
        };
    }

    QWidget* groupChoice() {
        auto* holder = new QWidget(this);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(itemFieldLabel(QStringLiteral("groupId"), holder));
        auto* box = new QComboBox(holder);
        box->setObjectName(QStringLiteral("itemGroupChoice"));
        box->setPlaceholderText(QStringLiteral("请选择分组"));
        for (HarnessPackageGroup::Entry e : HarnessPackageGroup::values()) {
            box->addItem(HarnessPackageGroup::label(e), HarnessPackageGroup::id(e));
        }
        const auto current = HarnessPackageGroup::fromId(*_view.groupId);
        box->setCurrentIndex(current ? int(HarnessPackageGroup::values().indexOf(*current)) : -1);
        connect(box, &QComboBox::activated, this, [this, box](int i) {
            *_view.groupId = i >= 0 ? box->itemData(i).toString() : QString();
            edited();
        });
        column->addWidget(box);
        return holder;
    }

    QWidget* iconChoice() {
        auto* holder = new QWidget(this);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(itemFieldLabel(QStringLiteral("icon"), holder));
        auto* box = new QComboBox(holder);
        box->setObjectName(QStringLiteral("itemIconChoice"));
        box->setPlaceholderText(QStringLiteral("默认图标"));
        box->addItem(QStringLiteral("默认图标"), QVariant());
        const QColor grey = framework::AppTheme::tokens().kit.grey800;
        for (ResIcons::Entry e : ResIcons::values()) {
            box->addItem(resIcon(e, grey, 16), ResIcons::label(e), ResIcons::value(e));
        }
        box->setCurrentIndex(
            agent().icon ? 1 + int(ResIcons::values().indexOf(ResIcons::fromValue(agent().icon)))
                         : 0);
        connect(box, &QComboBox::activated, this, [this, box](int i) {
            const QVariant value = box->itemData(i);
            agent().icon =
                value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
            const QColor colour = harnessPolicyTypeColor(_type);
            _agentIcon->setProperty("iconValue",
                                    ResIcons::value(ResIcons::fromValue(agent().icon)));
            _agentIcon->setPixmap(framework::kitIconPixmap(
                ResIcons::iconName(ResIcons::fromValue(agent().icon)), colour, 18));
            edited();
        });
        column->addWidget(box);
        return holder;
    }

    QWidget* switchRow(QList<std::pair<QString, bool*>> switches) {
        auto* holder = new QWidget(this);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        for (const auto& [key, field] : switches) {
            auto* box = new QCheckBox(itemFieldText(key), holder);
            box->setObjectName(QStringLiteral("itemSwitch_") + key);
            box->setChecked(*field);
            bool* target = field;
            connect(box, &QCheckBox::toggled, this, [this, target](bool on) {
                *target = on;
                _state->notePolicyItemEdited();
            });
            row->addWidget(box);
        }
        row->addStretch(1);
        return holder;
    }

    QWidget* sideBySide(QList<QWidget*> widgets) {
        auto* holder = new QWidget(this);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets) {
            w->setParent(holder);
            row->addWidget(w, 1);
        }
        return holder;
    }

    QWidget* badgeHolder() {
        _badgeSlot = new HarnessRegistryBadgeSlot(this);
        return _badgeSlot;
    }

    void buildForm(QVBoxLayout* column) {
        const QString idKey = _type == QLatin1String("plugin")     ? QStringLiteral("pluginId")
                              : _type == QLatin1String("skill")    ? QStringLiteral("skillId")
                              : _type == QLatin1String("scenario") ? QStringLiteral("scenarioId")
                                                                   : QStringLiteral("agentId");
        QWidget* id = itemTextField(idKey, *_view.id, trimmedInto(_view.id), this);
        if (isAgent()) {
            HarnessAgentPolicyItem& a = agent();
            column->addWidget(sideBySide(
                {id, itemTextField(QStringLiteral("model"), a.model, trimmedInto(&a.model), this),
                 itemTextField(QStringLiteral("mode"), a.mode, trimmedInto(&a.mode), this)}));
            column->addWidget(badgeHolder());
            column->addWidget(sideBySide(
                {itemTextField(QStringLiteral("agentName"), a.agentName.value_or(QString()),
                               optionalInto(&a.agentName), this),
                 iconChoice()}));
            for (const auto& [key, field] :
                 {std::pair{"tools", &a.tools}, std::pair{"skills", &a.skills},
                  std::pair{"deniedTools", &a.deniedTools},
                  std::pair{"requiredCapabilities", &a.requiredCapabilities}}) {
                column->addWidget(new HarnessChipListField(QString::fromLatin1(key), *field,
                                                           listInto(field), this));
            }
            column->addWidget(itemTextField(
                QStringLiteral("priority"), QString::number(a.priority),
                [this](const QString& text) {
                    bool ok = false;
                    const qint64 v = text.trimmed().toLongLong(&ok);
                    agent().priority = ok ? v : 0;
                    edited();
                },
                this));
            return;
        }
        column->addWidget(sideBySide({id, itemTextField(QStringLiteral("version"), *_view.version,
                                                        trimmedInto(_view.version), this)}));
        column->addWidget(groupChoice());
        column->addWidget(badgeHolder());
        QList<QString>* platforms = nullptr;
        QList<QString>* capabilities = nullptr;
        QList<std::pair<QString, bool*>> switches;
        if (_type == QLatin1String("plugin")) {
            auto& item = draft().pluginItems[_index];
            platforms = &item.allowedPlatforms;
            capabilities = &item.requiredCapabilities;
            switches = {{QStringLiteral("enabled"), &item.enabled},
                        {QStringLiteral("required"), &item.required}};
        } else if (_type == QLatin1String("skill")) {
            auto& item = draft().skillItems[_index];
            platforms = &item.allowedPlatforms;
            capabilities = &item.requiredCapabilities;
            switches = {{QStringLiteral("enabled"), &item.enabled}};
        } else {
            auto& item = draft().scenarioItems[_index];
            column->addWidget(itemTextField(QStringLiteral("scenarioName"),
                                            item.scenarioName.value_or(QString()),
                                            optionalInto(&item.scenarioName), this));
            auto* descriptionHolder = new QWidget(this);
            auto* descriptionColumn = new QVBoxLayout(descriptionHolder);
            descriptionColumn->setContentsMargins(0, 0, 0, 0);
            descriptionColumn->setSpacing(2);
            descriptionColumn->addWidget(
                itemFieldLabel(QStringLiteral("description"), descriptionHolder));
            auto* description =
                new QPlainTextEdit(item.description.value_or(QString()), descriptionHolder);
            description->setObjectName(QStringLiteral("itemField_description"));
            harnessFieldBox(description);
            description->setFixedHeight(description->fontMetrics().lineSpacing() * 2 +
                                        2 * description->frameWidth() + 8);
            connect(description, &QPlainTextEdit::textChanged, this, [this, description] {
                draft().scenarioItems[_index].description =
                    trimmedOrAbsent(description->toPlainText());
                edited();
            });
            descriptionColumn->addWidget(description);
            column->addWidget(descriptionHolder);
            platforms = &item.allowedPlatforms;
            capabilities = &item.requiredCapabilities;
            switches = {{QStringLiteral("enabled"), &item.enabled},
                        {QStringLiteral("required"), &item.required}};
        }
        column->addWidget(new HarnessChipListField(QStringLiteral("allowedPlatforms"), *platforms,
                                                   listInto(platforms), this));
        column->addWidget(new HarnessChipListField(QStringLiteral("requiredCapabilities"),
                                                   *capabilities, listInto(capabilities), this));
        column->addWidget(switchRow(switches));
    }

    HarnessDetailSettingsPageState* _state;
    int _index;
    QString _type;
    ItemView _view;
    QWidget* _header = nullptr;
    QLabel* _agentIcon = nullptr;
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _muted = nullptr;
    QWidget* _dotHolder = nullptr;
    HarnessRegistryBadgeSlot* _badgeSlot = nullptr;
    QTimer _registryPause;
};

}  // namespace

QWidget* buildPolicyItemCard(HarnessDetailSettingsPageState* state, int index, QWidget* parent) {
    return new PolicyItemCard(state, index, parent);
}

}  // namespace velmora
