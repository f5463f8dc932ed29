#include "velmora/widgets/harness/widgets/harness_detail_settings.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_dimension_pickers.h"
#include "velmora/widgets/harness/widgets/harness_detail_release_section.h"
#include "velmora/widgets/harness/widgets/harness_namespace_panel.h"
#include "velmora/widgets/harness/widgets/harness_policy_editor_panel.h"
#include "velmora/widgets/harness/widgets/harness_policy_list_panel.h"
#include "velmora/widgets/harness/widgets/harness_routing_rules_tab.h"

namespace velmora {

namespace {

const char* const kDetailSectionLabels[] = {"策略", "命名空间", "路由", "发布前校验", "发布中心"};

}  // namespace

const QList<QString>& HarnessDetailSettingsPage::sectionValues() {
    static const QList<QString> values{QStringLiteral("strategy"), QStringLiteral("namespace"),
                                       QStringLiteral("routing"), QStringLiteral("preflight"),
                                       QStringLiteral("release")};
    return values;
}

HarnessDetailSettingsPage::HarnessDetailSettingsPage(std::shared_ptr<models::HarnessApi> api,
                                                     const HarnessDetailContext& context,
                                                     int storeLanguageType,
                                                     std::function<void()> back, QWidget* parent)
    : QWidget(parent), _back(std::move(back)) {
    setObjectName(QStringLiteral("harnessDetailPage"));
    _state = new HarnessDetailSettingsPageState(
        std::move(api), context, storeLanguageType,
        [this](HarnessDetailQuestion q) { return ask(std::move(q)); }, this);
    // The draft counts as unsaved work, so a sidebar tile, a route change and quitting ask too.
    connect(_state, &HarnessDetailSettingsPageState::draftDirtyChanged, this,
            [this] { _unsaved.mark(_state->policyDraftDirty()); });
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    _progress = new QProgressBar(this);
    _progress->setObjectName(QStringLiteral("detailProgress"));
    _progress->setRange(0, 0);
    _progress->setFixedHeight(2);
    _progress->setTextVisible(false);
    column->addWidget(_progress);
    _progressGap = new QWidget(this);
    _progressGap->setFixedHeight(2);
    column->addWidget(_progressGap);

    _errorCard = new QFrame(this);
    _errorCard->setObjectName(QStringLiteral("detailErrorCard"));
    _errorCard->setAutoFillBackground(true);
    QPalette errorPalette = _errorCard->palette();
    errorPalette.setColor(QPalette::Window, t.scheme.errorContainer);
    _errorCard->setPalette(errorPalette);
    auto* errorRow = new QHBoxLayout(_errorCard);
    errorRow->setContentsMargins(12, 8, 12, 8);
    auto* errorIcon = new QLabel(_errorCard);
    errorIcon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("error_outline"), t.scheme.onErrorContainer, 18));
    errorRow->addWidget(errorIcon);
    _errorText = harnessWrappedLabel({}, _errorCard, t.scheme.onErrorContainer);
    _errorText->setObjectName(QStringLiteral("detailErrorText"));
    errorRow->addWidget(_errorText, 1);
    auto* errorHolder = new QWidget(this);
    auto* errorBox = new QVBoxLayout(errorHolder);
    errorBox->setContentsMargins(12, 8, 12, 0);
    errorBox->addWidget(_errorCard);
    column->addWidget(errorHolder);
    connect(_state, &HarnessDetailSettingsPageState::loadingChanged, errorHolder,
            [this, errorHolder] { errorHolder->setVisible(_state->loadError().has_value()); });
    errorHolder->setVisible(false);

    column->addWidget(buildSectionSelector());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    _body = new QStackedWidget(this);
    _body->setObjectName(QStringLiteral("detailBody"));
    _body->addWidget(buildStrategySection());
    _body->addWidget(new HarnessNamespacePanel(_state, _body));
    _body->addWidget(new HarnessRoutingRulesTab(_state, _body));
    _body->addWidget(new HarnessPreflightWorkspace(_state, _body));
    _body->addWidget(new HarnessDetailReleaseCenter(_state, _body));
    column->addWidget(_body, 1);

    connect(_state, &HarnessDetailSettingsPageState::contextChanged, this,
            &HarnessDetailSettingsPage::syncContext);
    connect(_state, &HarnessDetailSettingsPageState::loadingChanged, this,
            &HarnessDetailSettingsPage::syncLoading);
    connect(_state, &HarnessDetailSettingsPageState::sectionChanged, this,
            &HarnessDetailSettingsPage::syncSection);
    syncContext();
    syncSection();
    framework::fireAndForget(_state->refreshData(), QStringLiteral("harness detail reload"));
    syncLoading();
}

void HarnessDetailSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _state->setShown(true);
}

void HarnessDetailSettingsPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _state->setShown(false);
}

QWidget* HarnessDetailSettingsPage::buildAppBar() {
    namespace choices = HarnessDimensionChoices;
    const auto& t = framework::AppTheme::tokens();
    auto* appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("detailAppBar"));
    auto* bar = new QHBoxLayout(appBar);
    bar->setContentsMargins(8, 6, 12, 6);
    auto* back = new QToolButton(appBar);
    back->setObjectName(QStringLiteral("detailBack"));
    back->setArrowType(Qt::LeftArrow);
    back->setToolTip(QStringLiteral("返回"));
    connect(back, &QToolButton::clicked, this, [this] {
        framework::bindTo(
            this, mayLeave(),
            [this](bool leave) {
                if (leave && _back) _back();
            },
            QStringLiteral("harness detail back"));
    });
    bar->addWidget(back);
    QLabel* title = harnessLabel(QStringLiteral("详情配置"), appBar);
    QFont bold = title->font();
    bold.setPixelSize(18);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    bar->addWidget(title);
    bar->addSpacing(12);
    HarnessDetailSettingsPageState* state = _state;
    bar->addWidget(contextChip(
        appBar, choices::products(), choices::productLabel,
        [state](const QVariant& v) { state->setProduct(v.toInt()); },
        [state] { return choices::productLabel(state->product()); },
        [state] { return QVariant(state->product()); }));
    bar->addWidget(contextChip(
        appBar, choices::layers(), {},
        [state](const QVariant& v) { state->setLayer(v.toString()); },
        [state] { return state->layer(); }, [state] { return QVariant(state->layer()); }));
    bar->addWidget(contextChip(
        appBar, choices::clientPlatforms(), {},
        [state](const QVariant& v) { state->setClientPlatform(v.toString()); },
        [state] { return state->clientPlatform(); },
        [state] { return QVariant(state->clientPlatform()); }));
    bar->addWidget(contextChip(
        appBar, choices::executionProfiles(), {},
        [state](const QVariant& v) { state->setExecutionProfile(v.toString()); },
        [state] { return state->executionProfile(); },
        [state] { return QVariant(state->executionProfile()); }));
    _languageChip = new LanguageChip([this] { openLanguagePicker(); }, appBar);
    _languageChip->setObjectName(QStringLiteral("detailLanguageChip"));
    bar->addWidget(_languageChip);
    _loadingDisabled.append(_languageChip);
    bar->addStretch(1);
    auto* dimensions =
        new QPushButton(framework::kitIcon(QStringLiteral("tune"), t.scheme.primary, 16),
                        QStringLiteral("切换维度"), appBar);
    dimensions->setObjectName(QStringLiteral("detailDimensionSwitch"));
    dimensions->setAutoDefault(false);
    connect(dimensions, &QPushButton::clicked, this, [this] { openDimensionDialog(); });
    bar->addWidget(dimensions);
    _loadingDisabled.append(dimensions);
    auto* refresh = new QToolButton(appBar);
    refresh->setObjectName(QStringLiteral("detailRefresh"));
    refresh->setIcon(framework::kitIcon(QStringLiteral("refresh"), t.scheme.primary, 18));
    refresh->setToolTip(QStringLiteral("刷新"));
    connect(refresh, &QToolButton::clicked, this, [state] {
        framework::fireAndForget(state->refreshData(), QStringLiteral("harness detail reload"));
    });
    bar->addWidget(refresh);
    _loadingDisabled.append(refresh);
    return appBar;
}

DimensionContextChip* HarnessDetailSettingsPage::contextChip(
    QWidget* parent, const QVariantList& choices, HarnessChoiceLabel choiceLabel,
    std::function<void(const QVariant&)> store, std::function<QString()> label,
    std::function<QVariant()> value) {
    auto* chip =
        new DimensionContextChip(choices, std::move(choiceLabel), std::move(store), parent);
    chip->setObjectName(QStringLiteral("detailContextChip"));
    _chips.append({chip, [chip, label, value] { chip->setCurrent(label(), value()); }});
    _loadingDisabled.append(chip);
    return chip;
}

QWidget* HarnessDetailSettingsPage::buildSectionSelector() {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(48);
    auto* holder = new QWidget(scroll);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(0);
    _sections = new QButtonGroup(this);
    _sections->setExclusive(true);
    const QList<QString>& values = sectionValues();
    for (int i = 0; i < values.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kDetailSectionLabels[i]), holder);
        button->setObjectName(QStringLiteral("detailSection_") + values[i]);
        button->setCheckable(true);
        button->setAutoDefault(false);
        _sections->addButton(button, i);
        row->addWidget(button);
    }
    row->addStretch(1);
    connect(_sections, &QButtonGroup::idClicked, this, [this](int id) {
        // The button shows the state's section until the state has switched.
        syncSection();
        framework::fireAndForget(_state->changeConfigDetailSection(sectionValues().value(id)),
                                 QStringLiteral("harness detail section"));
    });
    scroll->setWidget(holder);
    return scroll;
}

QWidget* HarnessDetailSettingsPage::buildStrategySection() {
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("detailStrategySection"));
    auto* row = new QHBoxLayout(section);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new HarnessPolicyListPanel(_state, section), 4);
    auto* divider = new QFrame(section);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    row->addWidget(divider);
    row->addWidget(new HarnessPolicyEditorPanel(_state, section), 6);
    return section;
}

QCoro::Task<bool> HarnessDetailSettingsPage::mayLeave() {
    QCoro::Task<bool> asked = _state->confirmDiscardPolicyDraftIfNeeded();
    co_return co_await std::move(asked);
}

QCoro::Task<bool> HarnessDetailSettingsPage::ask(HarnessDetailQuestion question) {
    auto* dialog = new HarnessDialog(this, question.title, 360, question.confirmText);
    dialog->setObjectName(QStringLiteral("detailQuestionDialog"));
    if (question.filledConfirm) dialog->applyButton()->setProperty("kitButton", "filled");
    if (question.startOnCancel) {
        dialog->applyButton()->setDefault(false);
        dialog->cancelButton()->setDefault(true);
    }
    dialog->content()->addWidget(harnessWrappedLabel(question.text, dialog));
    co_return co_await HarnessDialog::run(this, dialog);
}

void HarnessDetailSettingsPage::openDimensionDialog() {
    HarnessDimensionSelection current{_state->product(), _state->layer(), _state->clientPlatform(),
                                      _state->executionProfile(), _state->channel()};
    QPointer<HarnessDetailSettingsPageState> state(_state);
    framework::fireAndForget(showDimensionSwitchDialog(this, current,
                                                       [state](HarnessDimensionSelection s) {
                                                           if (!state) return;
                                                           state->setDimensions(
                                                               s.product, s.layer, s.clientPlatform,
                                                               s.executionProfile, s.channel);
                                                       }),
                             QStringLiteral("harness detail dimensions"));
}

void HarnessDetailSettingsPage::openLanguagePicker() {
    QPointer<HarnessDetailSettingsPageState> state(_state);
    framework::fireAndForget(
        showLanguagePickerDialog(this, _state->languageType(), harnessLanguageTypes(),
                                 [state](int type) {
                                     if (state) state->setLanguageType(type);
                                 }),
        QStringLiteral("harness detail language"));
}

void HarnessDetailSettingsPage::syncContext() {
    for (const auto& chip : _chips) chip.second();
    _languageChip->setLanguageType(_state->languageType());
}

void HarnessDetailSettingsPage::syncLoading() {
    const bool loading = _state->loading();
    _progress->setVisible(loading);
    _progressGap->setVisible(!loading);
    for (QWidget* w : _loadingDisabled) w->setEnabled(!loading);
    _errorText->setText(_state->loadError().value_or(QString()));
}

void HarnessDetailSettingsPage::syncSection() {
    int index = int(sectionValues().indexOf(_state->configDetailSection()));
    if (index < 0) index = 0;
    if (QAbstractButton* b = _sections->button(index)) b->setChecked(true);
    _body->setCurrentIndex(index);
}

}  // namespace velmora
