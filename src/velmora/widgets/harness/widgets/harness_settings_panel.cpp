#include "velmora/widgets/harness/widgets/harness_settings_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/constants/harness_package_group.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_admin_dialogs.h"
#include "velmora/widgets/harness/harness_clone_language.h"
#include "velmora/widgets/harness/harness_dimension_pickers.h"
#include "velmora/widgets/harness/harness_release_dialogs.h"
#include "velmora/widgets/harness/harness_settings_panel_state.h"
#include "velmora/widgets/harness/widgets/harness_audit_tab.h"
#include "velmora/widgets/harness/widgets/harness_global_overview_tab.h"
#include "velmora/widgets/harness/widgets/harness_manifest_release_table_tab.h"
#include "velmora/widgets/harness/widgets/harness_observability_tab.h"
#include "velmora/widgets/harness/widgets/harness_package_registry_tab.h"
#include "velmora/widgets/harness/widgets/harness_release_center_tab.h"

namespace velmora {

namespace {

const char* const kConsoleTabLabels[] = {"全局概览", "发布中心", "已发布",
                                         "运行观测", "审计日志", "包管理"};

QToolButton* consoleIconButton(QWidget* parent, const QString& icon, const QString& tooltip) {
    auto* button = new QToolButton(parent);
    button->setIcon(framework::kitIcon(icon, framework::AppTheme::tokens().scheme.primary, 18));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

QPushButton* consoleFilledButton(QWidget* parent, const QString& icon, const QString& text) {
    auto* button = new QPushButton(
        icon.isEmpty() ? QIcon()
                       : framework::kitIcon(icon, framework::AppTheme::tokens().kit.white, 16),
        text, parent);
    button->setProperty("kitButton", "filled");
    button->setAutoDefault(false);
    return button;
}

}  // namespace

HarnessSettingsPanel::HarnessSettingsPanel(HarnessSettingsPanelServices services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    setObjectName(QStringLiteral("harnessSettingsPanel"));
    _state = new HarnessSettingsPanelState(_services.api, _services.initialProduct,
                                           _services.initialLanguageType, this);
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("harnessAppBar"));
    auto* bar = new QHBoxLayout(appBar);
    bar->setContentsMargins(8, 6, 12, 6);
    auto* back = new QToolButton(appBar);
    back->setObjectName(QStringLiteral("harnessBack"));
    back->setArrowType(Qt::LeftArrow);
    back->setToolTip(QStringLiteral("返回"));
    connect(back, &QToolButton::clicked, this, [this] {
        if (_services.back) _services.back();
    });
    bar->addWidget(back);
    auto* title = new QLabel(QStringLiteral("全局管理"), appBar);
    title->setObjectName(QStringLiteral("harnessTitle"));
    QFont bold = title->font();
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    bar->addWidget(title);
    bar->addStretch(1);
    _actions = new QStackedWidget(appBar);
    _actions->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    for (int tab = 0; tab < 6; ++tab) _actions->addWidget(buildActions(tab));
    bar->addWidget(_actions);
    column->addWidget(appBar);

    auto* progressSlot = new QWidget(this);
    progressSlot->setFixedHeight(3);
    auto* progressBox = new QVBoxLayout(progressSlot);
    progressBox->setContentsMargins(0, 0, 0, 0);
    _progress = new QProgressBar(progressSlot);
    _progress->setObjectName(QStringLiteral("harnessProgress"));
    _progress->setTextVisible(false);
    _progress->setFixedHeight(3);
    progressBox->addWidget(_progress);
    column->addWidget(progressSlot);

    _errorCard = new QFrame(this);
    _errorCard->setObjectName(QStringLiteral("harnessErrorCard"));
    _errorCard->setAutoFillBackground(true);
    QPalette errorPalette = _errorCard->palette();
    QColor container = t.scheme.error;
    container.setAlphaF(0.12);
    errorPalette.setColor(QPalette::Window, container);
    _errorCard->setPalette(errorPalette);
    auto* errorRow = new QHBoxLayout(_errorCard);
    auto* errorIcon = new QLabel(_errorCard);
    errorIcon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("error_outline"), t.scheme.error, 18));
    errorRow->addWidget(errorIcon);
    _errorLabel = new QLabel(_errorCard);
    _errorLabel->setObjectName(QStringLiteral("harnessErrorText"));
    _errorLabel->setTextFormat(Qt::PlainText);
    _errorLabel->setWordWrap(true);
    errorRow->addWidget(_errorLabel, 1);
    column->addWidget(_errorCard);

    _tabs = new QTabWidget(this);
    _tabs->setObjectName(QStringLiteral("harnessTabs"));
    _tabs->setUsesScrollButtons(true);
    _overview = new HarnessGlobalOverviewTab(
        [this] { openClone(); },
        [this](const HarnessGlobalOverviewRow& row) {
            openOverviewRow({{QStringLiteral("product"), row.product},
                             {QStringLiteral("layer"), row.layer},
                             {QStringLiteral("clientPlatform"), row.clientPlatform},
                             {QStringLiteral("executionProfile"), row.executionProfile},
                             {QStringLiteral("languageType"), _state->languageType()}});
        },
        _tabs);
    _releaseCenter = new HarnessReleaseCenterTab(
        _services.api,
        {.newDraft = [this] { openNewReleaseDraft(); },
         .openDetail = [this](const QVariantMap& extra) { openOverviewRow(extra); },
         .reload = [state = QPointer<HarnessSettingsPanelState>(_state)]() -> QCoro::Task<> {
             if (!state) co_return;
             QCoro::Task<> reload = state->refresh(HarnessConsoleTab::releaseCenter);
             co_await std::move(reload);
         }},
        _tabs);
    _tabs->addTab(_overview, QString::fromUtf8(kConsoleTabLabels[0]));
    _tabs->addTab(_releaseCenter, QString::fromUtf8(kConsoleTabLabels[1]));
    _observability = new HarnessObservabilityTab(_tabs);
    _audit = new HarnessAuditTab(_tabs);
    _manifestReleases = new HarnessManifestReleaseTableTab(
        [this] {
            framework::fireAndForget(_state->refresh(HarnessConsoleTab::publishedReleases),
                                     QStringLiteral("published releases refresh"));
        },
        _tabs);
    _packages = new HarnessPackageRegistryTab(
        _services.api,
        [state = QPointer<HarnessSettingsPanelState>(_state)](
            HarnessPackageFilterChange change) -> QCoro::Task<> {
            if (!state) co_return;
            QCoro::Task<> reload = state->loadPackageRegistryData(std::move(change));
            co_await std::move(reload);
        },
        _tabs);
    _tabs->addTab(_manifestReleases, QString::fromUtf8(kConsoleTabLabels[2]));
    _tabs->addTab(_observability, QString::fromUtf8(kConsoleTabLabels[3]));
    _tabs->addTab(_audit, QString::fromUtf8(kConsoleTabLabels[4]));
    _tabs->addTab(_packages, QString::fromUtf8(kConsoleTabLabels[5]));
    column->addWidget(_tabs, 1);

    connect(_state, &HarnessSettingsPanelState::loadingChanged, this,
            &HarnessSettingsPanel::redrawLoading);
    connect(_state, &HarnessSettingsPanelState::errorTextChanged, this, [this] {
        _errorLabel->setText(_state->errorText());
        _errorCard->setVisible(!_state->errorText().isEmpty());
    });
    connect(_state, &HarnessSettingsPanelState::overviewChanged, this,
            &HarnessSettingsPanel::redrawOverview);
    connect(_state, &HarnessSettingsPanelState::cloneProgressChanged, this, [this] {
        const CloneLanguageProgress& p = _state->cloneProgress();
        _overview->setCloneProgress(p.active, p.pairsDone, p.pairsTotal, _state->cloneMessage());
    });
    connect(_state, &HarnessSettingsPanelState::releasePageChanged, this,
            [this] { _releaseCenter->setReleasePage(_state->releasePage()); });
    connect(_state, &HarnessSettingsPanelState::manifestReleasesChanged, this,
            [this] { _manifestReleases->setPage(_state->manifestReleasePage()); });
    connect(_state, &HarnessSettingsPanelState::loadingChanged, this,
            [this] { _manifestReleases->setLoading(_state->loading()); });
    connect(_state, &HarnessSettingsPanelState::auditPageChanged, this,
            [this] { _audit->setPage(_state->auditPage()); });
    connect(_state, &HarnessSettingsPanelState::observabilityChanged, this,
            [this] { _observability->setData(_state->metrics(), _state->operationPage()); });
    connect(_state, &HarnessSettingsPanelState::dimensionsChanged, this,
            &HarnessSettingsPanel::redrawChips);
    connect(_state, &HarnessSettingsPanelState::packagePagesChanged, this, [this] {
        _packages->setPages(_state->pluginPackagePage(), _state->skillPackagePage(),
                            _state->scenarioPackagePage());
    });
    connect(_state, &HarnessSettingsPanelState::packageFiltersChanged, this, [this] {
        _statusChip->setText(packageStatusChipText(_state->packageStatusFilter()));
        _groupChip->setText(packageGroupChipText(_state->packageGroupFilter()));
    });
    connect(_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        _actions->setCurrentIndex(index);
        _state->setCurrentTab(HarnessConsoleTab(index));
        // That tab's filters and search last only while it is shown.
        if (index == int(HarnessConsoleTab::publishedReleases)) _manifestReleases->clearFilters();
        redrawLoading();
        refreshShown();
    });

    _errorCard->hide();
    redrawChips();
    redrawLoading();
    refreshShown();
}

HarnessSettingsPanel::~HarnessSettingsPanel() {
    // The tab controller stops reporting before its pages go.
    disconnect(_tabs, nullptr, this, nullptr);
}

QString HarnessSettingsPanel::packageStatusChipText(const std::optional<qint64>& status) {
    if (!status) return QStringLiteral("全部状态");
    return *status == 1 ? QStringLiteral("启用") : QStringLiteral("禁用");
}

QString HarnessSettingsPanel::packageGroupChipText(const std::optional<QString>& groupId) {
    if (!groupId) return QStringLiteral("全部组别");
    const auto group = framework::HarnessPackageGroup::fromId(groupId);
    return group ? framework::HarnessPackageGroup::label(*group) : *groupId;
}

QWidget* HarnessSettingsPanel::refreshButton(QWidget* parent, const QString& text) {
    QAbstractButton* button = nullptr;
    if (text.isEmpty()) {
        button = consoleIconButton(parent, QStringLiteral("refresh"), QStringLiteral("刷新"));
    } else {
        button = consoleFilledButton(parent, QStringLiteral("refresh"), text);
    }
    button->setObjectName(QStringLiteral("harnessRefresh"));
    connect(button, &QAbstractButton::clicked, this, [this] { refreshShown(); });
    _loadingDisabled.append(button);
    return button;
}

DimensionContextChip* HarnessSettingsPanel::productChip(QWidget* parent) {
    auto* chip = new DimensionContextChip(
        HarnessDimensionChoices::products(), HarnessDimensionChoices::productLabel,
        [this](const QVariant& v) {
            _state->setProduct(v.toInt());
            refreshShown();
        },
        parent);
    _chips.append({chip, [this, chip] {
                       chip->setCurrent(HarnessDimensionChoices::productLabel(_state->product()),
                                        _state->product());
                   }});
    return chip;
}

DimensionContextChip* HarnessSettingsPanel::layerChip(QWidget* parent) {
    return textChip(
        parent, HarnessDimensionChoices::layers(), [this] { return _state->layer(); },
        [this](const QString& v) { _state->setLayer(v); });
}

DimensionContextChip* HarnessSettingsPanel::textChip(QWidget* parent, const QVariantList& choices,
                                                     std::function<QString()> value,
                                                     std::function<void(const QString&)> store) {
    auto* chip = new DimensionContextChip(
        choices, {},
        [this, store](const QVariant& v) {
            store(v.toString());
            refreshShown();
        },
        parent);
    _chips.append({chip, [chip, value] { chip->setCurrent(value(), value()); }});
    return chip;
}

QWidget* HarnessSettingsPanel::buildActions(int tab) {
    auto* holder = new QWidget();
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    const auto track = [this, row](QWidget* w) {
        row->addWidget(w);
        _loadingDisabled.append(w);
        return w;
    };
    switch (tab) {
        case 0: {
            _pairsText = new QLabel(holder);
            _pairsText->setObjectName(QStringLiteral("harnessPairsText"));
            row->addWidget(_pairsText);
            row->addWidget(refreshButton(holder, QStringLiteral("全量刷新")));
            break;
        }
        case 1: {
            _languageChip = new LanguageChip([this] { openLanguagePicker(); }, holder);
            row->addWidget(_languageChip);
            track(productChip(holder));
            track(layerChip(holder));
            track(textChip(
                holder, HarnessDimensionChoices::clientPlatforms(),
                [this] { return _state->clientPlatform(); },
                [this](const QString& v) {
                    HarnessDimensionSelection d = _state->dimensions();
                    d.clientPlatform = v;
                    _state->setDimensions(d);
                }));
            track(textChip(
                holder, HarnessDimensionChoices::executionProfiles(),
                [this] { return _state->executionProfile(); },
                [this](const QString& v) {
                    HarnessDimensionSelection d = _state->dimensions();
                    d.executionProfile = v;
                    _state->setDimensions(d);
                }));
            auto* preflight = consoleIconButton(holder, QStringLiteral("checklist"),
                                                QStringLiteral("预检安装效果"));
            preflight->setObjectName(QStringLiteral("harnessPreflightIcon"));
            connect(preflight, &QToolButton::clicked, this, [this] { openPreflight(); });
            track(preflight);
            auto* draft =
                consoleFilledButton(holder, QStringLiteral("add"), QStringLiteral("新建草稿"));
            draft->setObjectName(QStringLiteral("harnessNewDraft"));
            connect(draft, &QPushButton::clicked, this, [this] { openNewReleaseDraft(); });
            track(draft);
            auto* dimensions =
                consoleFilledButton(holder, QStringLiteral("tune"), QStringLiteral("切换维度"));
            dimensions->setObjectName(QStringLiteral("harnessSwitchDimensions"));
            connect(dimensions, &QPushButton::clicked, this, [this] { openDimensionSwitch(); });
            track(dimensions);
            row->addWidget(refreshButton(holder));
            break;
        }
        case 3: {
            track(productChip(holder));
            track(layerChip(holder));
            track(textChip(
                holder, HarnessDimensionChoices::channels(), [this] { return _state->channel(); },
                [this](const QString& v) { _state->setChannel(v); }));
            row->addWidget(refreshButton(holder));
            break;
        }
        case 5: {
            // The filters and the package editor belong to the package tab's state.
            auto* status = _statusChip = new QToolButton(holder);
            status->setObjectName(QStringLiteral("harnessStatusFilter"));
            status->setText(packageStatusChipText(_state->packageStatusFilter()));
            connect(status, &QToolButton::clicked, this,
                    [this, status] { _packages->state()->showStatusPicker(status); });
            track(status);
            auto* group = _groupChip = new QToolButton(holder);
            group->setObjectName(QStringLiteral("harnessGroupFilter"));
            group->setText(packageGroupChipText(_state->packageGroupFilter()));
            connect(group, &QToolButton::clicked, this,
                    [this, group] { _packages->state()->showGroupPicker(group); });
            track(group);
            auto* preflight = new QPushButton(QStringLiteral("预检"), holder);
            preflight->setObjectName(QStringLiteral("harnessPreflightButton"));
            preflight->setAutoDefault(false);
            connect(preflight, &QPushButton::clicked, this, [this] { openPreflight(); });
            track(preflight);
            auto* import = new QPushButton(
                framework::kitIcon(QStringLiteral("download"),
                                   framework::AppTheme::tokens().scheme.primary, 16),
                QStringLiteral("套件导入"), holder);
            import->setObjectName(QStringLiteral("harnessSuiteImport"));
            import->setAutoDefault(false);
            connect(import, &QPushButton::clicked, this, [this] { openSuiteImport(); });
            track(import);
            auto* add =
                consoleFilledButton(holder, QStringLiteral("add"), QStringLiteral("新增版本"));
            add->setObjectName(QStringLiteral("harnessNewVersion"));
            connect(add, &QPushButton::clicked, this, [this] {
                framework::fireAndForget(_packages->state()->showPackageEditDialog(),
                                         QStringLiteral("harness package edit"));
            });
            track(add);
            row->addWidget(refreshButton(holder));
            break;
        }
        default:
            row->addWidget(refreshButton(holder));
            break;
    }
    // The stack is as wide as its widest page: a shorter page's actions keep to the right, at
    // their own widths.
    row->insertStretch(0, 1);
    return holder;
}

void HarnessSettingsPanel::refreshShown() {
    framework::fireAndForget(_state->refreshCurrentTab(), QStringLiteral("harness console load"));
}

void HarnessSettingsPanel::redrawChips() {
    for (const auto& [chip, update] : _chips) update();
    if (_languageChip) _languageChip->setLanguageType(_state->languageType());
    _releaseCenter->setContext({_state->product(), _state->layer(), _state->clientPlatform(),
                                _state->executionProfile(), _state->languageType()});
}

void HarnessSettingsPanel::redrawLoading() {
    const bool loading = _state->loading();
    for (QWidget* w : _loadingDisabled) w->setEnabled(!loading);
    if (_languageChip) _languageChip->setBusy(loading);
    _progress->setVisible(loading);
    _overview->setLoading(loading);
    _releaseCenter->setLoading(loading);
    redrawOverview();
}

void HarnessSettingsPanel::redrawOverview() {
    const int inLoad = _state->overviewPairsInLoad();
    const bool overviewShown = _state->currentTab() == HarnessConsoleTab::overview;
    if (overviewShown && inLoad >= 1) {
        _progress->setRange(0, inLoad);
        _progress->setValue(_state->overviewPairsLoaded());
    } else {
        _progress->setRange(0, 0);
    }
    const bool counting = _state->loading() && inLoad > 0;
    _pairsText->setVisible(counting);
    _pairsText->setText(QString::number(_state->overviewPairsLoaded()) + QStringLiteral(" / ") +
                        QString::number(inLoad));
    _overview->setRows(_state->overviewRows());
}

void HarnessSettingsPanel::openPreflight() {
    const auto plugins = _state->pluginPackagePage() ? _state->pluginPackagePage()->items
                                                     : QList<models::HarnessPluginPackage>{};
    const auto skills = _state->skillPackagePage() ? _state->skillPackagePage()->items
                                                   : QList<models::HarnessSkillPackage>{};
    if (plugins.isEmpty() && skills.isEmpty()) {
        framework::Application::toast(
            QStringLiteral("包注册表数据未加载，请先切换到「包管理」Tab。"));
        _tabs->setCurrentIndex(int(HarnessConsoleTab::packages));
        return;
    }
    QPointer<HarnessSettingsPanelState> state(_state);
    framework::fireAndForget(_services.adminDialogs->showPreflightDialog(
                                 this, _services.api, _state->languageType(), _state->layer(),
                                 _state->product(), _packages->state(), {plugins, skills},
                                 [state]() -> HarnessLoadedPackages {
                                     if (!state) return {};
                                     HarnessLoadedPackages now;
                                     if (state->pluginPackagePage())
                                         now.plugins = state->pluginPackagePage()->items;
                                     if (state->skillPackagePage())
                                         now.skills = state->skillPackagePage()->items;
                                     return now;
                                 }),
                             QStringLiteral("harness preflight"));
}

void HarnessSettingsPanel::openSuiteImport() {
    framework::fireAndForget(_services.adminDialogs->showSuiteImportDialog(
                                 this, _services.api, _state->layer(), _state->product()),
                             QStringLiteral("harness suite import"));
}

void HarnessSettingsPanel::openNewReleaseDraft() {
    QPointer<HarnessSettingsPanelState> state(_state);
    framework::fireAndForget(
        showNewReleaseDraftDialog(
            this,
            {_state->product(), _state->languageType(), _state->layer(), _state->clientPlatform(),
             _state->executionProfile(), _state->channel()},
            harnessLanguageTypes(), _services.api,
            [state]() -> QCoro::Task<> {
                if (!state) co_return;
                QCoro::Task<> reload = state->refresh(HarnessConsoleTab::releaseCenter);
                co_await std::move(reload);
            }),
        QStringLiteral("new release draft"));
}

void HarnessSettingsPanel::openDimensionSwitch() {
    framework::fireAndForget(showDimensionSwitchDialog(this, _state->dimensions(),
                                                       [this](HarnessDimensionSelection chosen) {
                                                           _state->setDimensions(chosen);
                                                           refreshShown();
                                                       }),
                             QStringLiteral("dimension switch"));
}

void HarnessSettingsPanel::openLanguagePicker() {
    framework::fireAndForget(
        showLanguagePickerDialog(this, _state->languageType(), harnessLanguageTypes(),
                                 [this](int type) {
                                     _state->setLanguageType(type);
                                     refreshShown();
                                 }),
        QStringLiteral("language picker"));
}

void HarnessSettingsPanel::openClone() {
    QPointer<HarnessSettingsPanelState> state(_state);
    framework::fireAndForget(
        showCloneLanguageDialog(
            this, _state->languageType(), harnessLanguageTypes(), _services.api,
            [state]() -> QCoro::Task<> {
                if (!state) co_return;
                QCoro::Task<> reload = state->refresh(HarnessConsoleTab::overview);
                co_await std::move(reload);
            },
            [state](const CloneLanguageProgress& progress) {
                if (state) state->setCloneProgress(progress);
            }),
        QStringLiteral("language cloning"));
}

void HarnessSettingsPanel::openOverviewRow(const QVariantMap& extra) {
    if (_services.push) _services.push(QStringLiteral("/harness/detail"), extra);
}

}  // namespace velmora
