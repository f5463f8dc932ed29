#include "quintarel/widgets/setting/murn_config_form.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/toast_overlay.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/snack_bar/murn_snack_bar.h"

namespace quintarel {

namespace {

const QColor kFormBlue(0xFF438AFFu);
const QColor kFormGrey(0xFF9E9E9Eu);
const QColor kFormRed(0xFFE53935u);

struct WorkModeCard {
    QString key;
    QString emoji;
    QString label;
    QString description;
};

const QList<WorkModeCard>& workModeCards() {
    static const QList<WorkModeCard> cards{
        {QStringLiteral("clinical"), QStringLiteral("🏥"), QStringLiteral("临床问诊"),
         QStringLiteral("自动记录患者对话，严格隐私保护")},
        {QStringLiteral("research"), QStringLiteral("🔬"), QStringLiteral("科研分析"),
         QStringLiteral("专注数据分析，不记录患者信息")},
        {QStringLiteral("teaching"), QStringLiteral("📚"), QStringLiteral("教学备课"),
         QStringLiteral("整理教学对话，生成教学笔记")},
        {kCustomWorkMode, QStringLiteral("⚙️"), QStringLiteral("自定义"),
         QStringLiteral("手动选择记录范围")},
    };
    return cards;
}

struct PrivacyOption {
    models::PrivacyLevel level;
    QString title;
    QString description;
};

const QList<PrivacyOption>& privacyOptions() {
    static const QList<PrivacyOption> options{
        {models::PrivacyLevel::strict, QStringLiteral("严格保护"),
         QStringLiteral("所有患者信息完全脱敏，只保留工作方法和知识点")},
        {models::PrivacyLevel::standard, QStringLiteral("标准模式（推荐）"),
         QStringLiteral("自动脱敏患者姓名、ID，保留临床要点")},
        {models::PrivacyLevel::relaxed, QStringLiteral("宽松模式"),
         QStringLiteral("仅脱敏直接标识信息，保留更多临床上下文")},
    };
    return options;
}

const QList<framework::ResIcons::Entry>& pickerIcons() {
    using framework::ResIcons;
    static const QList<ResIcons::Entry> icons{
        ResIcons::person,    ResIcons::smartToy, ResIcons::assistant, ResIcons::medical,
        ResIcons::science,   ResIcons::school,   ResIcons::biotech,   ResIcons::chat,
        ResIcons::analytics, ResIcons::work};
    return icons;
}

QString workspaceTypeIcon(ExtendedWorkspaceType type) {
    switch (type) {
        case ExtendedWorkspaceType::project:
            return QStringLiteral("assignment");
        case ExtendedWorkspaceType::knowledgeBase:
            return QStringLiteral("article_outlined");
        case ExtendedWorkspaceType::client:
            return QStringLiteral("person");
        case ExtendedWorkspaceType::custom:
            return QStringLiteral("folder");
    }
    return QStringLiteral("folder");
}

QLabel* formHeading(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #333333;"));
    return label;
}

QLabel* formNote(const QString& text) {
    auto* label = new QLabel(QStringLiteral("ⓘ ") + text);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral(
        "background: #F1F6FF; color: #4A5A75; border-radius: 6px; padding: 8px; font-size: 12px;"));
    return label;
}

QFrame* formDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
    return line;
}

// Runs the task and gives its failure's text, none when it succeeded.
QCoro::Task<std::optional<QString>> configFailureOf(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

struct ConfigLoadOutcome {
    std::optional<models::MurnConfigEntity> record;
    std::optional<QString> error;
};

QCoro::Task<ConfigLoadOutcome> configLoadOf(std::shared_ptr<MurnConfigService> cloud,
                                            qint64 murnId) {
    ConfigLoadOutcome outcome;
    try {
        QCoro::Task<std::optional<models::MurnConfigEntity>> fetch = cloud->load(murnId);
        outcome.record = co_await std::move(fetch);
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    co_return outcome;
}

struct ConfigSaveOutcome {
    std::optional<MurnConfigSaveResult> result;
    QString error;
};

QCoro::Task<ConfigSaveOutcome> configSaveOf(QCoro::Task<MurnConfigSaveResult> save) {
    ConfigSaveOutcome outcome;
    try {
        outcome.result = co_await std::move(save);
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    co_return outcome;
}

}  // namespace

// A selectable card: a radio button or a title, an optional description; a press anywhere
// picks it.
class ConfigChoiceCard : public QFrame {
public:
    ConfigChoiceCard(const QString& title, const QString& description, bool radio,
                     std::function<void()> picked, QWidget* parent = nullptr)
        : QFrame(parent), _picked(std::move(picked)) {
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(12, 10, 12, 10);
        if (radio) {
            _radio = new QRadioButton(this);
            _radio->setAutoExclusive(false);
            connect(_radio, &QRadioButton::clicked, this, [this] {
                _radio->setChecked(_selected);
                if (_picked) _picked();
            });
            line->addWidget(_radio, 0, Qt::AlignTop);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        _title = new QLabel(title, this);
        _title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
        texts->addWidget(_title);
        if (!description.isEmpty()) {
            auto* text = new QLabel(description, this);
            text->setWordWrap(true);
            text->setStyleSheet(QStringLiteral("font-size: 12px; color: #757575;"));
            texts->addWidget(text);
        }
        line->addLayout(texts, 1);
        _check = new QLabel(this);
        _check->setPixmap(framework::kitIconPixmap(QStringLiteral("check_circle"), kFormBlue, 20,
                                                   devicePixelRatioF()));
        _check->setVisible(false);
        line->addWidget(_check, 0, Qt::AlignVCenter);
        setSelected(false);
    }

    void setSelected(bool selected, bool showCheck = false) {
        _selected = selected;
        if (_radio) _radio->setChecked(selected);
        _check->setVisible(selected && showCheck);
        setProperty("selected", selected);
        setStyleSheet(selected ? QStringLiteral(".QFrame { background: #EEF4FF; border: "
                                                "1.5px solid #438AFF; border-radius: 8px; }")
                               : QStringLiteral(".QFrame { background: white; border: 1px "
                                                "solid #E0E0E0; border-radius: 8px; }"));
    }
    bool isSelected() const { return _selected; }
    QString title() const { return _title->text(); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && _picked) _picked();
        QFrame::mousePressEvent(event);
    }

private:
    std::function<void()> _picked;
    QRadioButton* _radio = nullptr;
    QLabel* _title = nullptr;
    QLabel* _check = nullptr;
    bool _selected = false;
};

MurnConfigForm::MurnConfigForm(MurnConfigServices services, MurnConfigFormMode mode,
                               std::optional<qint64> murnId, AskNewWorkspace askNewWorkspace,
                               QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _mode(mode),
      _murnId(murnId),
      _askNewWorkspace(std::move(askNewWorkspace)) {
    setObjectName(QStringLiteral("murnConfigForm"));
    _views = new QStackedLayout(this);
    auto* missing = new QLabel(QStringLiteral("助理不存在"), this);
    missing->setObjectName(QStringLiteral("murnConfigMissing"));
    missing->setAlignment(Qt::AlignCenter);
    _views->addWidget(missing);
    auto* loading = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new framework::CircularSpinner(36, kFormBlue, loading), 0,
                             Qt::AlignCenter);
    _views->addWidget(loading);

    _state = MurnConfigFormState::seeded(murn());
    _savedState = _state;
    if (_services.store) {
        connect(_services.store.get(), &MurnStore::murnsChanged, this, [this] { updateView(); });
        connect(_services.store.get(), &MurnStore::activeMurnIdChanged, this,
                [this] { updateView(); });
    }
    updateView();
    _loadCloudConfig();
    _loadExtWorkspaces();
}

MurnConfigForm::~MurnConfigForm() = default;

std::optional<models::MurnProfile> MurnConfigForm::murn() const {
    if (!_services.store) return std::nullopt;
    if (_mode == MurnConfigFormMode::panel) return _services.store->activeMurn();
    return _murnId ? _services.store->findMurn(*_murnId) : std::nullopt;
}

MurnConfigForm::View MurnConfigForm::view() const {
    if (!murn()) return View::missing;
    return _state.loading ? View::loading : View::tabs;
}

void MurnConfigForm::updateView() {
    const View shown = view();
    if (shown == View::tabs && !_tabsPage) buildTabs();
    _views->setCurrentIndex(shown == View::missing ? 0 : shown == View::loading ? 1 : 2);
    Q_EMIT shownChanged();
}

void MurnConfigForm::_loadCloudConfig() {
    const std::optional<models::MurnProfile> shown = murn();
    if (!shown || !_services.cloud) {
        _state.loading = false;
        updateView();
        return;
    }
    framework::bindTo(
        this, configLoadOf(_services.cloud, shown->id),
        [this](ConfigLoadOutcome outcome) {
            std::optional<QString> failure = outcome.error;
            if (!failure && outcome.record) {
                try {
                    applyCloudConfig(_state, *outcome.record);
                } catch (const framework::JsonDecodeError& error) {
                    failure = QString::fromUtf8(error.what());
                }
            }
            if (failure) {
                _state.cloudLoadFailed = true;
                framework::ToastOverlay::of(this)->showToast(QStringLiteral("加载云端配置失败：") +
                                                             *failure);
            }
            _state.loading = false;
            _savedState = _state;
            if (_tabsPage) syncControls();
            updateView();
        },
        QStringLiteral("MurnConfigForm: load config"));
}

void MurnConfigForm::_loadExtWorkspaces() {
    const std::optional<models::MurnProfile> shown = murn();
    if (!shown || !_services.workspaces) {
        _state.workspacesLoading = false;
        return;
    }
    _workspaceStore = _services.workspaces;
    connect(_workspaceStore.get(), &ExtendedWorkspaceStore::workspacesChanged, this,
            [this] { rebuildWorkspaces(); });
    framework::bindTo(
        this, configFailureOf(_workspaceStore->loadForMurn(shown->dir)),
        [this](std::optional<QString>) {
            _state.workspacesLoading = false;
            rebuildWorkspaces();
        },
        QStringLiteral("MurnConfigForm: load workspaces"));
}

void MurnConfigForm::buildTabs() {
    _tabsPage = new QWidget(this);
    auto* column = new QVBoxLayout(_tabsPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _tabBar = new QTabBar(_tabsPage);
    _tabBar->setObjectName(QStringLiteral("murnConfigTabs"));
    _tabBar->setExpanding(true);
    _tabBar->setDrawBase(false);
    for (const QString& label :
         {QStringLiteral("助理信息"), QStringLiteral("工作模式"), QStringLiteral("隐私与安全")})
        _tabBar->addTab(label);
    column->addWidget(_tabBar);
    column->addWidget(formDivider());
    _tabs = new QStackedWidget(_tabsPage);
    for (QWidget* content : {buildInfoTab(), buildWorkModeTab(), buildPrivacyTab()}) {
        auto* scroll = new QScrollArea(_tabs);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(content);
        _tabs->addWidget(scroll);
    }
    connect(_tabBar, &QTabBar::currentChanged, _tabs, &QStackedWidget::setCurrentIndex);
    column->addWidget(_tabs, 1);
    _views->addWidget(_tabsPage);
    syncControls();
    rebuildWorkspaces();
}

QWidget* MurnConfigForm::buildInfoTab() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);

    column->addWidget(formHeading(QStringLiteral("头像")));
    auto* tiles = new QWidget(page);
    auto* flow = new framework::FlowLayout(8, 8, tiles);
    for (framework::ResIcons::Entry icon : pickerIcons()) {
        auto* tile = new QToolButton(tiles);
        tile->setObjectName(QStringLiteral("murnConfigIcon:") + framework::ResIcons::value(icon));
        tile->setFixedSize(48, 48);
        tile->setIconSize(QSize(26, 26));
        tile->setIcon(
            framework::kitIcon(hubResIconName(framework::ResIcons::value(icon)), kFormBlue, 26));
        tile->setToolTip(framework::ResIcons::label(icon));
        connect(tile, &QToolButton::clicked, this, [this, icon] {
            _state.icon = icon;
            syncControls();
        });
        flow->addWidget(tile);
        _iconTiles.append(tile);
    }
    column->addWidget(tiles);

    column->addWidget(formHeading(QStringLiteral("名称")));
    _nameController = new QLineEdit(page);
    _nameController->setObjectName(QStringLiteral("murnConfigName"));
    _nameController->setPlaceholderText(QStringLiteral("助理名称"));
    _nameController->setText(_state.name);
    connect(_nameController, &QLineEdit::textChanged, this, [this](const QString& text) {
        _state.name = text;
        noteEdit();
    });
    column->addWidget(_nameController);

    column->addWidget(formHeading(QStringLiteral("描述（选填）")));
    _descController = new QPlainTextEdit(page);
    _descController->setObjectName(QStringLiteral("murnConfigDescription"));
    _descController->setPlaceholderText(QStringLiteral("这个助理擅长什么？"));
    // Tab goes on through the form instead of typing a tab into the text.
    _descController->setTabChangesFocus(true);
    _descController->setPlainText(_state.description);
    _descController->setFixedHeight(_descController->fontMetrics().lineSpacing() * 3 + 16);
    connect(_descController, &QPlainTextEdit::textChanged, this, [this] {
        _state.description = _descController->toPlainText();
        noteEdit();
    });
    column->addWidget(_descController);

    column->addWidget(formHeading(QStringLiteral("助理性格（选填）")));
    column->addWidget(
        formNote(QStringLiteral("选择预设的性格设定，助理会在对话中展现出相应的风格。"
                                "选择\"自定义\"后可手动编辑详细设定。")));
    QStringList names;
    for (const PersonalityPreset& preset : personalityPresets()) names.append(preset.name);
    names.append(kCustomPersonality);
    for (const QString& name : names) {
        auto* card = new ConfigChoiceCard(name, {}, true, [this, name] {
            _state.personality = name;
            syncControls();
        });
        card->setObjectName(QStringLiteral("murnConfigPersonality:") + name);
        column->addWidget(card);
        _personalityCards.append(card);
    }
    _systemPromptController = new QPlainTextEdit(page);
    _systemPromptController->setObjectName(QStringLiteral("murnConfigPrompt"));
    _systemPromptController->setPlaceholderText(
        QStringLiteral("例如：你是一名精神科主治医师，擅长抑郁症和焦虑症的诊断与治疗…"));
    _systemPromptController->setPlainText(_state.systemPrompt);
    _systemPromptController->setTabChangesFocus(true);
    _systemPromptController->setFixedHeight(
        _systemPromptController->fontMetrics().lineSpacing() * 4 + 16);
    connect(_systemPromptController, &QPlainTextEdit::textChanged, this, [this] {
        if (_syncing) return;
        _state.systemPrompt = _systemPromptController->toPlainText();
        noteEdit();
    });
    column->addWidget(_systemPromptController);

    column->addWidget(
        formNote(QStringLiteral("笔记整理由 AI 自动管理，无需手动设置容量和保留天数。")));

    const std::optional<models::MurnProfile> shown = murn();
    if (shown && shown->type == models::MurnType::custom) {
        auto* danger = new QFrame(page);
        danger->setObjectName(QStringLiteral("murnConfigDangerZone"));
        danger->setStyleSheet(QStringLiteral(
            "#murnConfigDangerZone { background: #FFF5F5; border: 1px solid #F5C2C2; "
            "border-radius: 8px; }"));
        auto* box = new QVBoxLayout(danger);
        auto* title = new QLabel(QStringLiteral("危险区"), danger);
        title->setStyleSheet(QStringLiteral("color: #E53935; font-weight: 600;"));
        box->addWidget(title);
        box->addWidget(new QLabel(QStringLiteral("删除此助理及其所有数据（不可恢复）"), danger));
        auto* remove = new QPushButton(QStringLiteral("删除助理"), danger);
        remove->setObjectName(QStringLiteral("murnConfigDelete"));
        remove->setStyleSheet(QStringLiteral(
            "QPushButton { color: #E53935; border: 1px solid #E53935; border-radius: 6px; "
            "padding: 6px 14px; background: transparent; }"));
        connect(remove, &QPushButton::clicked, this, &MurnConfigForm::_confirmDelete);
        box->addWidget(remove, 0, Qt::AlignLeft);
        column->addWidget(danger);
    }
    column->addWidget(buildSaveButton());
    column->addStretch(1);
    return page;
}

QWidget* MurnConfigForm::buildWorkModeTab() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(formHeading(QStringLiteral("工作模式")));
    column->addWidget(
        formNote(QStringLiteral("选择最适合你日常工作的方式，系统会自动配置相关选项。")));
    for (const WorkModeCard& mode : workModeCards()) {
        const QString key = mode.key;
        auto* card =
            new ConfigChoiceCard(mode.emoji + QLatin1Char(' ') + mode.label, mode.description,
                                 false, [this, key] { _selectWorkMode(key); });
        card->setObjectName(QStringLiteral("murnConfigWorkMode:") + key);
        column->addWidget(card);
        _workModeCards.append(card);
    }
    _captureGroup = new QWidget(page);
    auto* capture = new QVBoxLayout(_captureGroup);
    capture->setContentsMargins(0, 8, 0, 0);
    capture->addWidget(formHeading(QStringLiteral("记录来源")));
    addCaptureSwitch(capture, QStringLiteral("首页对话"),
                     QStringLiteral("AI 对话结束后摘要自动记录"), &CaptureFlags::homeConversations);
    addCaptureSwitch(capture, QStringLiteral("患者问诊"),
                     QStringLiteral("问诊结束时脱敏摘要自动记录"),
                     &CaptureFlags::patientConversations);
    addCaptureSwitch(capture, QStringLiteral("每日报告"), QStringLiteral("日报生成后自动记录"),
                     &CaptureFlags::dailyReports);
    addCaptureSwitch(capture, QStringLiteral("查房提醒"), QStringLiteral("提醒事项完成后自动记录"),
                     &CaptureFlags::roundsReminders);
    addCaptureSwitch(capture, QStringLiteral("自动任务"), QStringLiteral("任务完成后摘要自动记录"),
                     &CaptureFlags::agentResults);
    column->addWidget(_captureGroup);
    column->addWidget(formDivider());
    column->addWidget(formHeading(QStringLiteral("自动整理")));
    addSwitch(column, QStringLiteral("自动提取关键内容"),
              QStringLiteral("从对话和工作中自动提炼要点"), &MurnConfigFormState::autoExtract);
    addSwitch(column, QStringLiteral("对话后自动更新"),
              QStringLiteral("每次对话完成时自动整理笔记"),
              &MurnConfigFormState::updateAfterSession);
    auto* update = new QPushButton(framework::kitIcon(QStringLiteral("refresh"), kFormBlue, 18),
                                   QStringLiteral("立即整理笔记"), page);
    update->setObjectName(QStringLiteral("murnConfigForceUpdate"));
    connect(update, &QPushButton::clicked, this, &MurnConfigForm::_forceUpdateMemory);
    column->addWidget(update, 0, Qt::AlignLeft);
    column->addWidget(buildSaveButton());
    column->addStretch(1);
    return page;
}

QWidget* MurnConfigForm::buildPrivacyTab() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(formHeading(QStringLiteral("隐私保护级别")));
    column->addWidget(formNote(QStringLiteral("这决定了工作笔记和记录中患者信息的保护程度。")));
    for (const PrivacyOption& option : privacyOptions()) {
        const models::PrivacyLevel level = option.level;
        auto* card = new ConfigChoiceCard(option.title, option.description, true, [this, level] {
            _state.privacyLevel = level;
            syncControls();
        });
        card->setObjectName(QStringLiteral("murnConfigPrivacy:") + models::privacyLevelName(level));
        column->addWidget(card);
        _privacyCards.append(card);
    }
    column->addWidget(formDivider());
    column->addWidget(formHeading(QStringLiteral("知识来源")));
    column->addWidget(
        formNote(QStringLiteral("开启后助理可以在对话中使用团队共享或平台公共的知识库。")));
    addSwitch(column, QStringLiteral("团队知识共享"), QStringLiteral("使用组织内共享的知识和经验"),
              &MurnConfigFormState::organizationalKnowledge);
    addSwitch(column, QStringLiteral("平台公共知识"),
              QStringLiteral("使用平台提供的通用医学知识和指南"),
              &MurnConfigFormState::globalKnowledge);
    column->addWidget(formDivider());
    column->addWidget(formHeading(QStringLiteral("资料夹")));
    column->addWidget(
        formNote(QStringLiteral("让助理在对话时访问额外的文件（知识库、参考资料等）。")));
    auto* workspaces = new QWidget(page);
    _workspaceColumn = new QVBoxLayout(workspaces);
    _workspaceColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(workspaces);
    column->addWidget(buildSaveButton());
    column->addStretch(1);
    return page;
}

QPushButton* MurnConfigForm::buildSaveButton() {
    auto* save = new QPushButton(QStringLiteral("保存配置"));
    save->setObjectName(QStringLiteral("murnConfigSave"));
    save->setMinimumHeight(44);
    save->setStyleSheet(QStringLiteral(
        "QPushButton { background: #438AFF; color: white; border-radius: 8px; font-size: 15px; }"
        "QPushButton:disabled { background: #B7CFFA; }"));
    auto* line = new QHBoxLayout(save);
    line->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new framework::CircularSpinner(20, Qt::white, save);
    spinner->setObjectName(QStringLiteral("murnConfigSaveSpinner"));
    spinner->setVisible(false);
    line->addWidget(spinner, 0, Qt::AlignCenter);
    connect(save, &QPushButton::clicked, this, &MurnConfigForm::_save);
    _saveButtons.append(save);
    return save;
}

QCheckBox* MurnConfigForm::addSwitch(QVBoxLayout* column, const QString& title,
                                     const QString& subtitle, bool MurnConfigFormState::*field) {
    auto* toggle = new QCheckBox(title + QStringLiteral("\n") + subtitle);
    toggle->setObjectName(QStringLiteral("murnConfigSwitch:") + title);
    connect(toggle, &QCheckBox::toggled, this, [this, field](bool on) {
        if (_syncing) return;
        _state.*field = on;
        syncControls();
    });
    column->addWidget(toggle);
    _switches.append({toggle, field});
    return toggle;
}

QCheckBox* MurnConfigForm::addCaptureSwitch(QVBoxLayout* column, const QString& title,
                                            const QString& subtitle, bool CaptureFlags::*field) {
    auto* toggle = new QCheckBox(title + QStringLiteral("\n") + subtitle);
    toggle->setObjectName(QStringLiteral("murnConfigSwitch:") + title);
    connect(toggle, &QCheckBox::toggled, this, [this, field](bool on) {
        if (_syncing) return;
        _state.capture.*field = on;
        syncControls();
    });
    column->addWidget(toggle);
    _captureSwitches.append({toggle, field});
    return toggle;
}

void MurnConfigForm::syncControls() {
    if (!_tabsPage) return;
    _syncing = true;
    for (int i = 0; i < _iconTiles.size(); ++i) {
        const bool selected = pickerIcons()[i] == _state.icon;
        _iconTiles[i]->setProperty("selected", selected);
        _iconTiles[i]->setStyleSheet(
            selected ? QStringLiteral("QToolButton { background: #EEF4FF; border: 2px solid "
                                      "#438AFF; border-radius: 10px; }")
                     : QStringLiteral("QToolButton { background: #F5F5F5; border: 1px solid "
                                      "#E0E0E0; border-radius: 10px; }"));
    }
    if (_systemPromptController->toPlainText() != _state.systemPrompt)
        _systemPromptController->setPlainText(_state.systemPrompt);
    for (ConfigChoiceCard* card : _personalityCards)
        card->setSelected(_state.personality == card->title());
    _systemPromptController->setVisible(_state.personality == kCustomPersonality);
    for (int i = 0; i < _workModeCards.size(); ++i)
        _workModeCards[i]->setSelected(_state.workMode == workModeCards()[i].key, true);
    _captureGroup->setVisible(_state.workMode == kCustomWorkMode);
    for (int i = 0; i < _privacyCards.size(); ++i)
        _privacyCards[i]->setSelected(privacyOptions()[i].level == _state.privacyLevel);
    for (const auto& [toggle, field] : _switches) toggle->setChecked(_state.*field);
    for (const auto& [toggle, field] : _captureSwitches) toggle->setChecked(_state.capture.*field);
    for (QPushButton* save : _saveButtons) {
        save->setEnabled(!_state.saving);
        save->setText(_state.saving ? QString() : QStringLiteral("保存配置"));
        if (auto* spinner = save->findChild<framework::CircularSpinner*>())
            spinner->setVisible(_state.saving);
    }
    _syncing = false;
    noteEdit();
}

void MurnConfigForm::noteEdit() { _unsaved.mark(!_state.sameValues(_savedState)); }

void MurnConfigForm::rebuildWorkspaces() {
    if (!_workspaceColumn) return;
    while (QLayoutItem* item = _workspaceColumn->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    if (_state.workspacesLoading) {
        _workspaceColumn->addWidget(new framework::CircularSpinner(24, kFormBlue), 0,
                                    Qt::AlignCenter);
        return;
    }
    if (!_workspaceStore) {
        auto* off = new QLabel(QStringLiteral("资料夹功能未启用"));
        off->setObjectName(QStringLiteral("murnConfigWorkspacesOff"));
        off->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
        _workspaceColumn->addWidget(off);
        return;
    }
    const QList<ExtendedWorkspace> workspaces = _workspaceStore->workspaces();
    if (workspaces.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("暂无资料夹"));
        empty->setObjectName(QStringLiteral("murnConfigWorkspacesEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral(
            "border: 1px dashed #E0E0E0; border-radius: 8px; padding: 16px; color: #9E9E9E;"));
        _workspaceColumn->addWidget(empty);
    }
    for (const ExtendedWorkspace& workspace : workspaces) {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("murnConfigWorkspaceCard"));
        card->setProperty("workspaceId", workspace.id);
        card->setStyleSheet(QStringLiteral(
            "#murnConfigWorkspaceCard { border: 1px solid #E0E0E0; border-radius: 8px; }"));
        auto* line = new QHBoxLayout(card);
        auto* icon = new QLabel(card);
        icon->setPixmap(framework::kitIconPixmap(workspaceTypeIcon(workspace.type), kFormBlue, 20,
                                                 devicePixelRatioF()));
        line->addWidget(icon);
        auto* name = new QLabel(card);
        name->setText(name->fontMetrics().elidedText(workspace.name, Qt::ElideRight, 360));
        name->setToolTip(workspace.name);
        line->addWidget(name, 1);
        auto* mount = new QCheckBox(card);
        mount->setObjectName(QStringLiteral("murnConfigWorkspaceMount"));
        mount->setChecked(workspace.autoMount);
        const std::shared_ptr<ExtendedWorkspaceStore> store = _workspaceStore;
        connect(mount, &QCheckBox::toggled, this, [this, store, workspace](bool on) {
            framework::bindTo(
                this, store->updateWorkspace(workspace.copyWith(on)), [] {},
                QStringLiteral("MurnConfigForm: update workspace"));
        });
        line->addWidget(mount);
        auto* remove = new QToolButton(card);
        remove->setObjectName(QStringLiteral("murnConfigWorkspaceRemove"));
        remove->setIcon(framework::kitIcon(QStringLiteral("close"), kFormRed, 18));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this,
                [this, workspace] { _removeWorkspace(workspace); });
        line->addWidget(remove);
        _workspaceColumn->addWidget(card);
    }
    auto* add = new QPushButton(framework::kitIcon(QStringLiteral("add"), kFormBlue, 18),
                                QStringLiteral("添加资料夹"));
    add->setObjectName(QStringLiteral("murnConfigWorkspaceAdd"));
    add->setEnabled(static_cast<bool>(_askNewWorkspace));
    connect(add, &QPushButton::clicked, this, &MurnConfigForm::_addWorkspace);
    _workspaceColumn->addWidget(add, 0, Qt::AlignLeft);
}

void MurnConfigForm::_selectWorkMode(const QString& key) {
    if (_state.selectWorkMode(key)) syncControls();
}

void MurnConfigForm::_save() {
    if (_state.saving || _state.loading || !murn()) return;
    if (!_state.cloudLoadFailed) {
        runSave();
        return;
    }
    _state.saving = true;
    syncControls();
    framework::bindTo(
        this,
        framework::showConfirm(
            this, QStringLiteral("云端配置未能加载，保存将覆盖云端配置，确定保存吗？")),
        [this](std::optional<bool> answer) {
            _state.saving = false;
            syncControls();
            if (answer.value_or(false)) runSave();
        },
        QStringLiteral("MurnConfigForm: confirm save"));
}

void MurnConfigForm::runSave() {
    const std::optional<models::MurnProfile> shown = murn();
    if (!shown) return;
    _state.saving = true;
    syncControls();
    framework::bindTo(
        this, configSaveOf(saveMurnConfigForm(_services, _mode, *shown, _state)),
        [this, written = _state](ConfigSaveOutcome outcome) {
            if (outcome.result) {
                // What was written is saved; an edit made while it was written is not.
                _savedState = written;
                _state.cloudConfigId = outcome.result->configId;
                _state.cloudConfigVersion = outcome.result->configVersion;
                _state.cloudLoadFailed = false;
                feedback(true, QStringLiteral("配置已保存"));
            } else {
                feedback(false, _mode == MurnConfigFormMode::page
                                    ? QStringLiteral("保存失败")
                                    : QStringLiteral("保存失败：") + outcome.error);
            }
            _state.saving = false;
            syncControls();
        },
        QStringLiteral("MurnConfigForm: save"));
}

void MurnConfigForm::feedback(bool success, const QString& text) {
    if (_mode == MurnConfigFormMode::page)
        framework::Application::toast(text);
    else
        showMurnSnackBar(this, text, success, framework::ToastCard::kAutoCloseMs);
}

void MurnConfigForm::_forceUpdateMemory() {
    if (!_services.sedimentation) return;
    std::optional<qint64> id = _murnId;
    if (_mode == MurnConfigFormMode::panel) {
        const std::optional<models::MurnProfile> active = murn();
        if (!active) return;
        id = active->id;
    }
    if (!id) return;
    framework::bindTo(
        this, configFailureOf(_services.sedimentation->forceUpdateMemory(*id)),
        [this](std::optional<QString> failure) {
            framework::ToastOverlay::of(this)->showToast(
                failure ? QStringLiteral("更新失败：") + *failure : QStringLiteral("笔记已整理"));
        },
        QStringLiteral("MurnConfigForm: force update"));
}

void MurnConfigForm::_addWorkspace() {
    if (!_workspaceStore || !_askNewWorkspace) return;
    QStringList aliases;
    for (const ExtendedWorkspace& workspace : _workspaceStore->workspaces())
        aliases.append(workspace.vfsAlias);
    const std::shared_ptr<ExtendedWorkspaceStore> store = _workspaceStore;
    framework::bindTo(
        this, _askNewWorkspace(this, aliases),
        [this, store](std::optional<ExtendedWorkspace> workspace) {
            if (!workspace) return;
            framework::bindTo(
                this, store->addWorkspace(*workspace),
                [](std::optional<QString> refused) {
                    if (refused)
                        framework::Application::toast(QStringLiteral("添加失败：") + *refused);
                },
                QStringLiteral("MurnConfigForm: add workspace"));
        },
        QStringLiteral("MurnConfigForm: ask workspace"));
}

void MurnConfigForm::_removeWorkspace(const ExtendedWorkspace& workspace) {
    if (!_workspaceStore) return;
    const std::shared_ptr<ExtendedWorkspaceStore> store = _workspaceStore;
    framework::ConfirmOptions options;
    options.title = QStringLiteral("移除资料夹");
    options.confirmButtonText = QStringLiteral("移除");
    const QString id = workspace.id;
    framework::bindTo(
        this,
        framework::showConfirm(this,
                               QStringLiteral("确定要移除「") + workspace.name +
                                   QStringLiteral("」吗？\n（仅移除配置，不删除本地文件夹）"),
                               options),
        [this, store, id](std::optional<bool> answer) {
            if (!answer.value_or(false)) return;
            framework::bindTo(
                this, store->removeWorkspace(id), [] {},
                QStringLiteral("MurnConfigForm: remove workspace"));
        },
        QStringLiteral("MurnConfigForm: confirm remove"));
}

void MurnConfigForm::_confirmDelete() {
    const std::optional<models::MurnProfile> shown = murn();
    if (!shown || !_services.store) return;
    framework::ConfirmOptions options;
    options.title = QStringLiteral("删除助理");
    options.confirmButtonText = QStringLiteral("删除");
    options.dialogType = framework::DialogType::error;
    const qint64 id = shown->id;
    const std::shared_ptr<MurnStore> store = _services.store;
    framework::bindTo(
        this,
        framework::showConfirm(this,
                               QStringLiteral("确定要删除「") + shown->name +
                                   QStringLiteral("」吗？\n此操作无法撤销，相关数据将被归档。"),
                               options),
        [this, store, id](std::optional<bool> answer) {
            if (!answer.value_or(false)) return;
            framework::bindTo(
                this, store->deleteMurn(id), [this](bool) { Q_EMIT closeRequested(); },
                QStringLiteral("MurnConfigForm: delete"));
        },
        QStringLiteral("MurnConfigForm: confirm delete"));
}

}  // namespace quintarel
