#include "velmora/widgets/harness/preflight/preflight_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_dimension_pickers.h"
#include "velmora/widgets/harness/harness_wizard_frame.h"
#include "velmora/widgets/harness/preflight/preflight_widgets.h"

namespace velmora {

namespace {

const framework::ColorScheme& colours() { return framework::AppTheme::tokens().scheme; }

// The product lines the dialog offers; 3 reads "临床" here.
const QList<std::pair<int, QString>>& preflightProducts() {
    static const QList<std::pair<int, QString>> products = {
        {0, QStringLiteral("通用")}, {1, QStringLiteral("科研")}, {2, QStringLiteral("教学")},
        {3, QStringLiteral("临床")}, {4, QStringLiteral("咨询")}, {5, QStringLiteral("学校")},
        {6, QStringLiteral("社区")}, {8, QStringLiteral("数疗")}, {9, QStringLiteral("家庭")}};
    return products;
}

QLabel* sectionTitle(const QString& text, QWidget* parent) {
    QLabel* title = harnessLabel(text, parent);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    return title;
}

// A row of a warning icon and the text in the error colour, on a red tint.
QWidget* warningStrip(const QString& name, QWidget* parent) {
    auto* strip = new QFrame(parent);
    strip->setObjectName(name);
    QColor tint = colours().error;
    tint.setAlphaF(0.08f);
    strip->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 8px; }")
                             .arg(name, tint.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(10, 6, 10, 6);
    auto* icon = new QLabel(strip);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("warning_rounded"), colours().error, 16,
                                             strip->devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* text = harnessWrappedLabel({}, strip, colours().error);
    text->setObjectName(name + QStringLiteral("Text"));
    row->addWidget(text, 1);
    return strip;
}

void setStripText(QWidget* strip, const QString& text) {
    strip->findChild<QLabel*>(strip->objectName() + QStringLiteral("Text"))->setText(text);
}

QComboBox* dropdown(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(150);
    return box;
}

// A mode's radio, its title bold when chosen, and its grey hint after two spaces.
class PreflightModeRadioRow : public QWidget {
public:
    PreflightModeRadioRow(const QString& title, const QString& hint, PreflightMode mode,
                          std::function<void(PreflightMode)> onChosen, QWidget* parent)
        : QWidget(parent), _mode(mode), _onChosen(std::move(onChosen)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(0);
        _radio = new QRadioButton(title, this);
        _radio->setObjectName(QStringLiteral("preflightMode%1").arg(int(mode)));
        _radio->setAutoExclusive(false);
        connect(_radio, &QRadioButton::clicked, this, [this] {
            _radio->setChecked(true);
            _onChosen(_mode);
        });
        row->addWidget(_radio);
        row->addWidget(harnessLabel(QStringLiteral("  ") + hint, this, colours().outline), 1);
    }
    void setCurrent(PreflightMode current) {
        const QSignalBlocker blocker(_radio);
        _radio->setChecked(current == _mode);
        QFont font = _radio->font();
        font.setBold(current == _mode);
        _radio->setFont(font);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) _radio->click();
    }

private:
    PreflightMode _mode;
    std::function<void(PreflightMode)> _onChosen;
    QRadioButton* _radio;
};

QString modeExplanation(PreflightMode mode) {
    switch (mode) {
        case PreflightMode::quick:
            return QStringLiteral(
                "快速模式包含所有已启用的包，不区分是否被当前 Release "
                "引用，可能多报。适合排查包配置"
                "问题（allowedPlatforms / requiredCapabilities）。");
        case PreflightMode::accurate:
            return QStringLiteral(
                "精确模式从服务端读取当前已发布的 manifest，仅包含被 Release 引用的包，结果与真实安"
                "装行为一致，适合发布前最终确认。");
        case PreflightMode::delta:
            break;
    }
    return QStringLiteral(
        "增量对比：对比当前将发布的包列表与所选基线版本的差异，展示新增/升级/无变化/跳过，帮助评估"
        "本次发布的实际影响范围。");
}

}  // namespace

struct PreflightDialog::ConfigParts {
    QComboBox* product = nullptr;
    QComboBox* layer = nullptr;
    QComboBox* language = nullptr;
    QList<QToolButton*> platforms;
    QList<PreflightModeRadioRow*> modes;
    QWidget* baselineRow = nullptr;
    QWidget* baselineSpinner = nullptr;
    QLabel* baselineText = nullptr;
    QComboBox* baselines = nullptr;
    QWidget* errorStrip = nullptr;
    QLabel* registryLine = nullptr;
    QWidget* registryStrip = nullptr;
    QLabel* explanation = nullptr;
    QPushButton* start = nullptr;
};

QSize preflightDialogBox(QSize screen) { return harnessWizardBox(screen, 840); }

PreflightDialog::PreflightDialog(PreflightDialogState::Inputs inputs, QWidget* parent)
    : framework::CommonAlertDialog(new QWidget(), {}, nullptr, parent),
      _state(new PreflightDialogState(std::move(inputs), this)) {
    setObjectName(QStringLiteral("preflightDialog"));
    setWindowTitle(QStringLiteral("预检：安装模拟"));
    setModal(true);
    setDismissible(true);
    setBarrierDismissible(true);
    _frame = layOutHarnessWizard(this, parent, preflightDialogBox);
    connect(_state, &PreflightDialogState::changed, this, &PreflightDialog::onChanged);
    enterPhase(PreflightPhase::config);
}

PreflightDialog::~PreflightDialog() = default;

void PreflightDialog::onChanged() {
    if (_state->phase() != _shown) {
        enterPhase(_state->phase());
        return;
    }
    if (_shown == PreflightPhase::config) refreshConfig();
    if (_shown == PreflightPhase::result && _resultView) _resultView->refresh();
}

void PreflightDialog::enterPhase(PreflightPhase phase) {
    QWidget* next = nullptr;
    _resultView = nullptr;
    _config.reset();
    switch (phase) {
        case PreflightPhase::config:
            next = buildConfig();
            break;
        case PreflightPhase::loading:
            next = buildLoading();
            break;
        case PreflightPhase::result:
            _resultView = new PreflightResultView(
                _state, [this] { pop(); }, content());
            next = _resultView;
            break;
    }
    replaceHarnessWizardScreen(_frame, _screen, next);
    _screen = next;
    _shown = phase;
    if (phase == PreflightPhase::config) refreshConfig();
    _screen->show();
    focusHarnessWizardScreen(_screen);
}

QWidget* PreflightDialog::buildConfig() {
    _config = std::make_unique<ConfigParts>();
    ConfigParts& c = *_config;
    auto* page = new QWidget(content());
    page->setObjectName(QStringLiteral("preflightConfig"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel(page);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("checklist"), colours().primary, 22,
                                             devicePixelRatioF()));
    heading->addWidget(icon);
    QLabel* title = harnessLabel(QStringLiteral("预检：安装模拟"), page);
    QFont big = title->font();
    big.setPixelSize(18);
    big.setWeight(QFont::Bold);
    title->setFont(big);
    heading->addWidget(title, 1);
    auto* close = new QToolButton(page);
    close->setIcon(framework::kitIcon(QStringLiteral("close"), colours().onSurfaceVariant, 20));
    close->setToolTip(QStringLiteral("关闭"));
    close->setAccessibleName(QStringLiteral("关闭"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { pop(); });
    heading->addWidget(close);
    column->addLayout(heading);
    column->addWidget(
        harnessLabel(QStringLiteral("模拟不同平台的安装过滤结果，帮助在发布前发现配置问题"), page,
                     colours().outline));

    column->addWidget(sectionTitle(QStringLiteral("当前维度"), page));
    auto* dims = new QHBoxLayout;
    dims->setSpacing(8);
    auto addDimension = [&](const QString& label, QComboBox* box) {
        dims->addWidget(harnessLabel(label, page));
        dims->addWidget(box);
    };
    c.product = dropdown(QStringLiteral("preflightProduct"), page);
    for (const auto& [value, label] : preflightProducts()) c.product->addItem(label, value);
    connect(c.product, &QComboBox::activated, this,
            [this](int index) { _state->setProduct(_config->product->itemData(index).toInt()); });
    addDimension(QStringLiteral("产品线"), c.product);
    c.layer = dropdown(QStringLiteral("preflightLayer"), page);
    for (const QVariant& layer : HarnessDimensionChoices::layers())
        c.layer->addItem(layer.toString(), layer);
    connect(c.layer, &QComboBox::activated, this,
            [this](int index) { _state->setLayer(_config->layer->itemData(index).toString()); });
    addDimension(QStringLiteral("Layer"), c.layer);
    c.language = dropdown(QStringLiteral("preflightLanguage"), page);
    for (const HarnessLanguageMenuEntry& entry : harnessLanguageMenu())
        c.language->addItem(entry.label, entry.languageType);
    connect(c.language, &QComboBox::activated, this, [this](int index) {
        _state->setLanguageType(_config->language->itemData(index).toInt());
    });
    addDimension(QStringLiteral("语种"), c.language);
    dims->addStretch(1);
    column->addLayout(dims);

    column->addWidget(sectionTitle(QStringLiteral("目标平台"), page));
    auto* chips = new QHBoxLayout;
    for (const QString& platform : {QStringLiteral("desktop"), QStringLiteral("mobile")}) {
        auto* chip = new QToolButton(page);
        chip->setObjectName(QStringLiteral("preflightPlatform|") + platform);
        chip->setCheckable(true);
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setProperty("platform", platform);
        connect(chip, &QToolButton::clicked, this,
                [this, platform] { _state->togglePlatform(platform); });
        chips->addWidget(chip);
        c.platforms.append(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    column->addWidget(sectionTitle(QStringLiteral("模拟模式"), page));
    const std::tuple<PreflightMode, const char*, const char*> modes[] = {
        {PreflightMode::quick, "快速模式", "使用当前包注册表，瞬时结果"},
        {PreflightMode::accurate, "精确模式", "服务端模拟，仅含 Release 引用的包"},
        {PreflightMode::delta, "增量对比", "对比当前包列表与选定基线版本的差异"}};
    for (const auto& [mode, modeTitle, hint] : modes) {
        auto* row = new PreflightModeRadioRow(
            QString::fromUtf8(modeTitle), QString::fromUtf8(hint), mode,
            [this](PreflightMode m) { _state->setMode(m); }, page);
        column->addWidget(row);
        c.modes.append(row);
    }

    c.baselineRow = new QWidget(page);
    auto* baselineLayout = new QHBoxLayout(c.baselineRow);
    baselineLayout->setContentsMargins(0, 0, 0, 0);
    baselineLayout->addWidget(harnessLabel(QStringLiteral("基线版本"), c.baselineRow));
    c.baselineSpinner = new framework::CircularSpinner(16, colours().primary, c.baselineRow);
    baselineLayout->addWidget(c.baselineSpinner);
    c.baselineText = harnessLabel({}, c.baselineRow, colours().outline);
    c.baselineText->setObjectName(QStringLiteral("preflightBaselineText"));
    baselineLayout->addWidget(c.baselineText);
    c.baselines = dropdown(QStringLiteral("preflightBaselines"), c.baselineRow);
    connect(c.baselines, &QComboBox::activated, this, [this](int index) {
        const auto& list = _state->baselines();
        if (list && index >= 0 && index < list->size()) _state->selectBaseline(list->at(index));
    });
    baselineLayout->addWidget(c.baselines);
    baselineLayout->addStretch(1);
    column->addWidget(c.baselineRow);

    c.errorStrip = warningStrip(QStringLiteral("preflightError"), page);
    column->addWidget(c.errorStrip);
    c.registryLine = harnessLabel({}, page, colours().outline);
    c.registryLine->setObjectName(QStringLiteral("preflightRegistryLine"));
    column->addWidget(c.registryLine);
    c.registryStrip = warningStrip(QStringLiteral("preflightRegistryMissing"), page);
    setStripText(c.registryStrip,
                 QStringLiteral("包注册表数据未加载，请先切换到「包管理」Tab 后重试。"));
    column->addWidget(c.registryStrip);

    auto* info = new QHBoxLayout;
    auto* infoIcon = new QLabel(page);
    infoIcon->setPixmap(framework::kitIconPixmap(QStringLiteral("info_outline"), colours().outline,
                                                 16, devicePixelRatioF()));
    info->addWidget(infoIcon, 0, Qt::AlignTop);
    c.explanation = harnessWrappedLabel({}, page, colours().outline);
    c.explanation->setObjectName(QStringLiteral("preflightExplanation"));
    info->addWidget(c.explanation, 1);
    column->addLayout(info);
    column->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), page);
    cancel->setObjectName(QStringLiteral("preflightCancel"));
    cancel->setProperty("kitButton", "text");
    connect(cancel, &QPushButton::clicked, this, [this] { pop(); });
    actions->addWidget(cancel);
    c.start = new QPushButton(framework::kitIcon(QStringLiteral("play"), colours().onPrimary, 16),
                              QStringLiteral("开始预检"), page);
    c.start->setObjectName(QStringLiteral("preflightStart"));
    c.start->setProperty("kitButton", "elevated");
    c.start->setDefault(true);
    connect(c.start, &QPushButton::clicked, this, [this] { _state->runPreflight(); });
    actions->addWidget(c.start);
    column->addLayout(actions);
    return page;
}

void PreflightDialog::refreshConfig() {
    if (!_config) return;
    ConfigParts& c = *_config;
    {
        const QSignalBlocker a(c.product), b(c.layer), d(c.language);
        c.product->setCurrentIndex(c.product->findData(_state->product()));
        c.layer->setCurrentIndex(c.layer->findData(_state->layer()));
        c.language->setCurrentIndex(c.language->findData(_state->languageType()));
    }
    for (QToolButton* chip : std::as_const(c.platforms)) {
        const QString platform = chip->property("platform").toString();
        const bool on = _state->selectedPlatforms().contains(platform);
        chip->setChecked(on);
        chip->setText(preflightPlatformLabel(platform));
        chip->setIcon(on ? framework::kitIcon(QStringLiteral("check"), colours().primary, 14)
                         : QIcon());
    }
    for (PreflightModeRadioRow* row : std::as_const(c.modes)) row->setCurrent(_state->mode());

    const bool delta = _state->mode() == PreflightMode::delta;
    c.baselineRow->setVisible(delta);
    const auto& baselines = _state->baselines();
    c.baselineSpinner->setVisible(_state->loadingBaselines());
    const bool hasList = !_state->loadingBaselines() && baselines && !baselines->isEmpty();
    c.baselines->setVisible(hasList);
    c.baselineText->setVisible(!_state->loadingBaselines() && !hasList);
    c.baselineText->setText(baselines ? QStringLiteral("无已发布版本")
                                      : QStringLiteral("未加载（需配置 HarnessApi）"));
    if (hasList) {
        const QSignalBlocker blocker(c.baselines);
        c.baselines->clear();
        int current = -1;
        for (const auto& release : *baselines) {
            if (_state->selectedBaseline() &&
                _state->selectedBaseline()->manifestVersion == release.manifestVersion)
                current = c.baselines->count();
            c.baselines->addItem(QStringLiteral("v") + release.manifestVersion.value_or(QString()));
        }
        c.baselines->setCurrentIndex(current);
    }

    c.errorStrip->setVisible(_state->errorText().has_value());
    if (const auto& error = _state->errorText()) {
        setStripText(c.errorStrip,
                     (delta ? QStringLiteral("增量对比") : QStringLiteral("精确模式")) +
                         QStringLiteral("请求失败：") + *error);
    }
    const bool quick = _state->mode() == PreflightMode::quick;
    const auto& packages = _state->packages();
    const bool anyPackage = !packages.plugins.isEmpty() || !packages.skills.isEmpty();
    c.registryLine->setVisible(quick && anyPackage);
    c.registryLine->setText(
        QStringLiteral("包注册表：") + QString::number(packages.plugins.size()) +
        QStringLiteral(" 个 Plugin 版本 · ") + QString::number(packages.skills.size()) +
        QStringLiteral(" 个 Skill 版本"));
    c.registryStrip->setVisible(quick && !anyPackage);
    c.explanation->setText(modeExplanation(_state->mode()));
    c.start->setEnabled(_state->canStart());
}

QWidget* PreflightDialog::buildLoading() {
    const bool delta = _state->mode() == PreflightMode::delta;
    auto* page = new QWidget(content());
    page->setObjectName(QStringLiteral("preflightLoading"));
    auto* column = new QVBoxLayout(page);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel(page);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("checklist"), colours().primary, 22,
                                             devicePixelRatioF()));
    heading->addWidget(icon);
    heading->addWidget(
        harnessLabel(delta ? QStringLiteral("预检：增量对比") : QStringLiteral("预检：精确模式"),
                     page),
        1);
    column->addLayout(heading);
    column->addStretch(1);
    column->addWidget(new framework::CircularSpinner(36, colours().primary, page), 0,
                      Qt::AlignHCenter);
    QLabel* line = harnessLabel(delta ? QStringLiteral("正在计算与基线版本的差异...")
                                      : QStringLiteral("正在从服务端模拟 manifest..."),
                                page);
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
    const QString baseline = _state->selectedBaseline()
                                 ? _state->selectedBaseline()->manifestVersion.value_or(QString())
                                 : QString();
    QLabel* note = harnessWrappedLabel(
        delta
            ? QStringLiteral("增量对比：基线 v") + baseline + QStringLiteral("，不写入任何同步记录")
            : QStringLiteral("精确模式：基于已发布的 Release 策略，不写入任何同步记录"),
        page, colours().outline);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    auto* chips = new QHBoxLayout;
    chips->addStretch(1);
    for (const QString& platform : _state->sortedPlatforms()) {
        auto* chip = new QToolButton(page);
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setIcon(framework::kitIcon(QStringLiteral("hourglass_empty"), colours().primary, 14));
        chip->setText(preflightPlatformLabel(platform));
        chip->setEnabled(false);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    auto* cancel = new QPushButton(QStringLiteral("取消"), page);
    cancel->setObjectName(QStringLiteral("preflightLoadingCancel"));
    cancel->setProperty("kitButton", "outlined");
    connect(cancel, &QPushButton::clicked, this, [this] { _state->cancelLoading(); });
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QCoro::Task<> showPreflightDialog(QWidget* context, PreflightDialogState::Inputs inputs) {
    QWidget* opener = context ? context->window() : nullptr;
    auto* dialog = new PreflightDialog(std::move(inputs), opener);
    co_await runHarnessWizard(dialog, opener);
}

}  // namespace velmora
