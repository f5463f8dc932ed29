#include "solution/screens/solution_binding_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"
#include "solution/data/solution_repository.h"
#include "solution/host/solution_host.h"
#include "solution/screens/solution_back_button.h"
#include "solution/screens/solution_library_lookup.h"
#include "solution/solution_logging.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_labels.h"
#include "solution/ui/solution_load_state_view.h"
#include "solution/ui/solution_settled.h"

namespace solution {

namespace {

constexpr int kBindingLastStep = 3;
constexpr int kBindingGrowMs = 360;

const framework::ThemeTokens& bindingTokens() { return framework::AppTheme::tokens(); }

// A grey label in a fixed column and its value.
QWidget* bindingMetaRow(const QString& label, const QString& value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    QLabel* caption = solutionText(label, row, 14, 400, bindingTokens().scheme.onSurfaceVariant);
    caption->setFixedWidth(96);
    layout->addWidget(caption);
    layout->addWidget(solutionText(value, row), 1);
    return row;
}

// A widget of `layout` replaced by `next`; the old one goes later, as it may be the sender of
// the click that asked for the change.
void replaceIn(QVBoxLayout* layout, QWidget*& current, QWidget* next) {
    if (current) {
        // The layout hands back the old widget's item, which the caller owns.
        delete layout->replaceWidget(current, next);
        current->hide();
        current->deleteLater();
    } else {
        layout->addWidget(next);
    }
    // At once, not from the queued show a layout gives a late child.
    next->setVisible(true);
    current = next;
}

// Four numbered circles with their labels; those up to the current step are blue.
class BindingStepIndicator : public QWidget {
public:
    explicit BindingStepIndicator(QWidget* parent) : QWidget(parent) { setFixedHeight(64); }
    void setStep(int step) {
        _step = step;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        static const char* const kLabels[] = {"下发范围", "下发目标", "评估设置", "确认下发"};
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const SolutionPalette& palette = SolutionPaletteScope::of(this);
        const QColor grey = palette.neutral;
        const QColor light = bindingTokens().scheme.outlineVariant;
        const double slot = width() / 4.0;
        for (int i = 0; i < 4; ++i) {
            const QPointF centre(slot * (i + 0.5), 20);
            if (i < 3) {
                painter.setPen(QPen(i < _step ? palette.primary : light, 2));
                painter.drawLine(centre + QPointF(16, 0), QPointF(slot * (i + 1.5) - 16, 20));
            }
            const bool active = i <= _step;
            painter.setPen(active ? QPen(Qt::NoPen) : QPen(grey, 1.5));
            painter.setBrush(active ? QBrush(palette.primary) : QBrush(Qt::NoBrush));
            painter.drawEllipse(centre, 13, 13);
            painter.setPen(active ? bindingTokens().kit.white : grey);
            painter.drawText(QRectF(centre.x() - 13, 7, 26, 26), Qt::AlignCenter,
                             QString::number(i + 1));
            painter.setPen(active ? palette.primary : grey);
            painter.drawText(QRectF(slot * i, 38, slot, 22), Qt::AlignCenter,
                             QString::fromUtf8(kLabels[i]));
        }
    }

private:
    int _step = 0;
};

// One scope choice: a title, a grey subtitle and a radio mark; a disabled card ignores input.
class BindingScopeCard : public QFrame {
public:
    BindingScopeCard(const QString& title, const QString& subtitle, bool selected,
                     std::function<void()> onChoose, QWidget* parent)
        : QFrame(parent), _selected(selected), _onChoose(std::move(onChoose)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        _radio = new QLabel(this);
        row->addWidget(_radio);
        auto* column = new QVBoxLayout;
        column->addWidget(solutionText(title, this, 15, 600));
        column->addWidget(
            solutionText(subtitle, this, 12, 400, SolutionPaletteScope::of(parent).neutral));
        row->addLayout(column, 1);
    }
    bool selected() const { return _selected; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const SolutionPalette& palette = SolutionPaletteScope::of(this);
        if (!isEnabled()) painter.setOpacity(0.45);
        QColor fill = palette.primary;
        fill.setAlphaF(0.08f);
        painter.setPen(QPen(_selected ? palette.primary
                                      : (hasFocus() ? bindingTokens().focusRing
                                                    : bindingTokens().scheme.outlineVariant),
                            _selected || hasFocus() ? 2 : 1));
        painter.setBrush(_selected ? fill : bindingTokens().scheme.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        _radio->setPixmap(framework::kitIconPixmap(
            _selected ? QStringLiteral("radio_button_checked") : QStringLiteral("circle_outlined"),
            _selected ? palette.primary : palette.neutral, 20));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint())) _onChoose();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (framework::isActivationKey(*event)) {
            _onChoose();
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    bool _selected;
    std::function<void()> _onChoose;
    QLabel* _radio;
};

struct BindingIssued {
    SolutionSnapshot snapshot;
    SolutionBinding binding;
};

struct BindingVersion {
    Settled<DigitalSolutionVersion> version;
    // The solution's name from the library; none when the library does not give it.
    std::optional<QString> solutionName;
};

// The version to issue, then the name of its solution.
QCoro::Task<BindingVersion> loadBindingVersion(std::shared_ptr<SolutionRepository> repository,
                                               QString solutionId, std::optional<QString> version) {
    BindingVersion loaded;
    QCoro::Task<Settled<DigitalSolutionVersion>> detail =
        settled(repository->getSolutionDetail({solutionId, std::move(version)}));
    loaded.version = co_await std::move(detail);
    if (!loaded.version.value) co_return loaded;
    QCoro::Task<std::optional<DigitalSolution>> lookup =
        findLibrarySolution(std::move(repository), std::move(solutionId));
    if (const std::optional<DigitalSolution> solution = co_await std::move(lookup))
        loaded.solutionName = solution->name;
    co_return loaded;
}

// The snapshot first, then its binding; a failed binding leaves the snapshot unused.
QCoro::Task<BindingIssued> issueBinding(std::shared_ptr<SolutionRepository> repository,
                                        CreateSnapshotRequest snapshotRequest,
                                        CreateBindingRequest bindingRequest) {
    QCoro::Task<SolutionSnapshot> snapshotTask = repository->createSnapshot(snapshotRequest);
    BindingIssued issued;
    issued.snapshot = co_await std::move(snapshotTask);
    bindingRequest.snapshotId = issued.snapshot.snapshotId;
    QCoro::Task<SolutionBinding> bindingTask = repository->createBinding(bindingRequest);
    issued.binding = co_await std::move(bindingTask);
    co_return issued;
}

}  // namespace

SolutionBindingScreen::SolutionBindingScreen(std::shared_ptr<const SolutionHost> host,
                                             QString solutionId, std::optional<QString> version,
                                             QList<qint64> preselectedMemberIds, QWidget* parent)
    : SolutionPaletteScope(host->theme.palette, parent),
      _host(std::move(host)),
      _solutionId(std::move(solutionId)),
      _versionText(std::move(version)),
      _preselected(std::move(preselectedMemberIds)),
      _members(_preselected.begin(), _preselected.end()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 24, 4);
    bar->addWidget(
        solutionBackButton(this, _host->navigation, QStringLiteral("solution-binding-back")));
    bar->addWidget(solutionText(QStringLiteral("下发方案"), this, 20, 600), 1);
    column->addLayout(bar);
    _body = new SolutionLoadStateView(this);
    column->addWidget(_body, 1);
    _body->showProgress();
    // Labels and validity follow the application's selection.
    connect(_host->contextProvider.get(), &SolutionContextProvider::contextChanged, this,
            [this] { refresh(); });
}

void SolutionBindingScreen::showEvent(QShowEvent* event) {
    SolutionPaletteScope::showEvent(event);
    if (std::exchange(_started, true)) return;
    QTimer::singleShot(0, this, [this] { loadDetail(); });
}

bool SolutionBindingScreen::hasProjectContext() const {
    return _host->contextProvider->currentProject().has_value();
}
bool SolutionBindingScreen::hasGroupContext() const {
    return hasProjectContext() && _host->contextProvider->currentGroup().has_value();
}
bool SolutionBindingScreen::scopeContextOk() const {
    switch (_scope) {
        case SolutionBindingScope::project:
            return hasProjectContext();
        case SolutionBindingScope::group:
        case SolutionBindingScope::member:
            return hasGroupContext();
        case SolutionBindingScope::unknown:
            break;
    }
    return false;
}
bool SolutionBindingScreen::canBind() const {
    return _host->permissionChecker->can(SolutionCapability::bindSolution);
}
bool SolutionBindingScreen::strategyValid() const {
    if (_timepoint == AssessmentTimepoint::unknown) return false;
    return _strategy != NormStrategy::specified || (_normProfileId && !_normProfileId->isEmpty());
}
bool SolutionBindingScreen::stepValid() const {
    switch (_step) {
        case 0:
            // No host offers a member directory, so member scope never passes.
            return scopeContextOk() && _scope != SolutionBindingScope::member;
        case 1:
            return _scope != SolutionBindingScope::member || !_members.isEmpty();
        case 2:
            return strategyValid();
        default:
            return true;
    }
}
bool SolutionBindingScreen::canSubmit() const {
    return !_submitting && canBind() && scopeContextOk() && strategyValid() &&
           (_scope != SolutionBindingScope::member || !_members.isEmpty()) && _reason &&
           !_reason->toPlainText().trimmed().isEmpty();
}
QString SolutionBindingScreen::projectLabel() const {
    const auto project = _host->contextProvider->currentProject();
    return project ? project->name : QStringLiteral("—");
}
QString SolutionBindingScreen::groupLabel() const {
    const auto group = _host->contextProvider->currentGroup();
    return group ? group->name : QStringLiteral("—");
}

void SolutionBindingScreen::loadDetail() {
    const framework::LatestOnly::Ticket ticket = _latest.ticket();
    _body->showProgress();
    framework::bindTo(
        this, loadBindingVersion(_host->repository, _solutionId, _versionText),
        [this, ticket](BindingVersion result) {
            if (!_latest.isCurrent(ticket)) return;
            if (!result.version.value) {
                qCWarning(lcSolution) << "binding wizard detail failed:" << result.version.failure;
                _body->showError(QStringLiteral("方案详情加载失败"), [this] { loadDetail(); });
                return;
            }
            _version = std::move(result.version.value);
            _solutionName = std::move(result.solutionName);
            buildWizard();
        },
        QStringLiteral("binding wizard detail"));
}

void SolutionBindingScreen::buildWizard() {
    auto* wizard = new QWidget(this);
    auto* column = new QVBoxLayout(wizard);
    column->setContentsMargins(24, 0, 24, 16);
    auto* indicator = new BindingStepIndicator(wizard);
    _indicator = indicator;
    column->addWidget(indicator);
    const auto divider = [&] {
        auto* line = new QFrame(wizard);
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
    };
    divider();
    _steps = new QStackedWidget(wizard);
    const auto addStep = [&](const QString& heading, QVBoxLayout** into) {
        auto* scroll = new QScrollArea(_steps);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget(this);
        auto* layout = new QVBoxLayout(page);
        layout->setAlignment(Qt::AlignTop);
        layout->addWidget(solutionText(heading, page, 17, 600));
        *into = layout;
        scroll->setWidget(page);
        _steps->addWidget(scroll);
    };
    QVBoxLayout* strategyColumn = nullptr;
    addStep(QStringLiteral("选择下发范围"), &_scopeColumn);
    addStep(QStringLiteral("下发目标"), &_targetColumn);
    addStep(QStringLiteral("评估设置"), &strategyColumn);
    addStep(QStringLiteral("确认下发"), &_confirmColumn);
    column->addWidget(_steps, 1);
    divider();

    // Settings: the version decides what may be chosen.
    QWidget* strategyPage = strategyColumn->parentWidget();
    const auto labelled = [&](const QString& label, QComboBox* box) {
        auto* row = new QWidget(strategyPage);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        QLabel* caption = solutionText(label, row);
        caption->setFixedWidth(96);
        layout->addWidget(caption);
        box->setParent(row);
        box->setMinimumWidth(240);
        layout->addWidget(box);
        layout->addStretch(1);
        strategyColumn->addWidget(row);
        return row;
    };
    _timepoints = new QComboBox;
    _timepoints->setObjectName(QStringLiteral("solution-binding-timepoint"));
    _timepoints->setPlaceholderText(QString());
    for (AssessmentTimepoint point : _version->supportedTimepoints) {
        if (point != AssessmentTimepoint::unknown)
            _timepoints->addItem(labels::timepoint(point), int(point));
    }
    _timepoints->setCurrentIndex(-1);
    labelled(QStringLiteral("时间点"), _timepoints);
    connect(_timepoints, &QComboBox::activated, this, [this](int index) {
        _timepoint = AssessmentTimepoint(_timepoints->itemData(index).toInt());
        refresh();
    });
    _strategies = new QComboBox;
    _strategies->setObjectName(QStringLiteral("solution-binding-strategy"));
    _strategies->addItem(QStringLiteral("自动"), int(NormStrategy::automatic));
    if (!_version->availableNormProfileIds.isEmpty()) {
        _strategies->addItem(QStringLiteral("指定"), int(NormStrategy::specified));
    }
    labelled(QStringLiteral("常模策略"), _strategies);
    connect(_strategies, &QComboBox::activated, this, [this](int index) {
        _strategy = NormStrategy(_strategies->itemData(index).toInt());
        refresh();
    });
    _profiles = new QComboBox;
    _profiles->setObjectName(QStringLiteral("solution-binding-profile"));
    _profiles->setPlaceholderText(QString());
    for (const QString& id : _version->availableNormProfileIds)
        _profiles->addItem(labels::normProfileChoice(_version->availableNormProfileIds, id), id);
    _profiles->setCurrentIndex(-1);
    _profileRow = labelled(QStringLiteral("常模档案"), _profiles);
    connect(_profiles, &QComboBox::activated, this, [this](int index) {
        _normProfileId = _profiles->itemData(index).toString();
        refresh();
    });

    // Confirmation: the summary is rebuilt, the reason stays for the screen's life.
    QWidget* confirmPage = _confirmColumn->parentWidget();
    _confirmColumn->addWidget(solutionText(
        _solutionName.value_or(_version->solutionId) + QStringLiteral(" · ") + _version->version,
        confirmPage, 14, 400, bindingTokens().scheme.onSurfaceVariant));
    _confirmSummary = new QWidget(confirmPage);
    _confirmColumn->addWidget(_confirmSummary);
    // The reason is a framed field on the label's line, as the summary rows are.
    auto* reasonRow = new QWidget(confirmPage);
    auto* reasonLayout = new QHBoxLayout(reasonRow);
    reasonLayout->setContentsMargins(0, 8, 0, 2);
    QLabel* reasonCaption = solutionText(QStringLiteral("下发原因（必填）"), reasonRow);
    reasonCaption->setFixedWidth(120);
    reasonLayout->addWidget(reasonCaption, 0, Qt::AlignTop);
    _reason = new QPlainTextEdit(reasonRow);
    _reason->setObjectName(QStringLiteral("solution-binding-reason"));
    _reason->setAccessibleName(QStringLiteral("下发原因（必填）"));
    _reason->setTabChangesFocus(true);
    _reason->setFrameShape(QFrame::StyledPanel);
    _reason->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 8px; padding: 4px; "
                       "background: %2; } QPlainTextEdit:focus { border: 2px solid %3; }")
            .arg(bindingTokens().scheme.outline.name(), bindingTokens().scheme.surface.name(),
                 bindingTokens().focusRing.name()));
    _reason->setFixedHeight(_reason->fontMetrics().lineSpacing() * 2 + 22);
    reasonCaption->setBuddy(_reason);
    connect(_reason, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    reasonLayout->addWidget(_reason, 1, Qt::AlignTop);
    _confirmColumn->addWidget(reasonRow);
    _submitErrorLabel = solutionText(QString(), confirmPage, 13, 400, bindingTokens().scheme.error);
    _confirmColumn->addWidget(_submitErrorLabel);
    // Spare height goes below the form, not between a label and its field.
    _confirmColumn->addStretch(1);

    auto* bar = new QHBoxLayout;
    _back = new QPushButton(QStringLiteral("上一步"), wizard);
    _back->setObjectName(QStringLiteral("solution-binding-back"));
    connect(_back, &QPushButton::clicked, this, [this] { back(); });
    bar->addWidget(_back);
    bar->addStretch(1);
    _noRight = solutionText(QStringLiteral("无下发权限"), wizard, 13, 400,
                            SolutionPaletteScope::of(this).danger);
    bar->addWidget(_noRight);
    _missing = solutionText(QString(), wizard, 13, 400, SolutionPaletteScope::of(this).neutral);
    _missing->setObjectName(QStringLiteral("solution-binding-missing"));
    bar->addWidget(_missing);
    _next = new QPushButton(QStringLiteral("下一步"), wizard);
    _next->setObjectName(QStringLiteral("solution-binding-next"));
    connect(_next, &QPushButton::clicked, this, [this] { next(); });
    bar->addWidget(_next);
    _submit = new QPushButton(QStringLiteral("确认下发"), wizard);
    _submit->setObjectName(QStringLiteral("solution-binding-submit"));
    connect(_submit, &QPushButton::clicked, this, [this] { submit(); });
    bar->addWidget(_submit);
    column->addLayout(bar);
    // The reason comes before the buttons, whatever was built first.
    setTabOrder(_reason, _back);
    setTabOrder(_back, _next);
    setTabOrder(_next, _submit);
    _body->showContent(wizard);
    refresh();
}

void SolutionBindingScreen::refresh() {
    if (!_steps || _binding) return;
    static_cast<BindingStepIndicator*>(_indicator)->setStep(_step);
    _steps->setCurrentIndex(_step);
    if (_step == 0) refreshScopeStep();
    if (_step == 1) refreshTargetStep();
    if (_step == 2) refreshStrategyStep();
    if (_step == 3) refreshConfirmStep();
    _back->setVisible(_step > 0);
    _back->setEnabled(!_submitting);
    _noRight->setVisible(!canBind());
    _next->setVisible(_step < kBindingLastStep);
    _next->setEnabled(stepValid() && canBind());
    _submit->setVisible(_step == kBindingLastStep);
    _submit->setText(_submitting ? QStringLiteral("下发中…") : QStringLiteral("确认下发"));
    _submit->setEnabled(canSubmit());
    const QString missing = _step == kBindingLastStep ? missingForSubmit() : QString();
    _missing->setText(missing);
    _missing->setVisible(!missing.isEmpty());
}

QString SolutionBindingScreen::missingForSubmit() const {
    if (_submitting || !canBind() || !_reason->toPlainText().trimmed().isEmpty()) return {};
    return QStringLiteral("请填写下发原因");
}

void SolutionBindingScreen::refreshScopeStep() {
    QWidget* page = _scopeColumn->parentWidget();
    auto* form = new QWidget(page);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    const auto project = _host->contextProvider->currentProject();
    if (!project) {
        column->addWidget(new EmptyState(QStringLiteral("缺少当前项目/分组上下文，无法下发"),
                                         QStringLiteral("block"), form));
        replaceIn(_scopeColumn, _scopeForm, form);
        return;
    }
    const auto group = _host->contextProvider->currentGroup();
    struct Choice {
        SolutionBindingScope scope;
        const char* name;
        QString subtitle;
        bool enabled;
    };
    const Choice choices[] = {
        {SolutionBindingScope::project, "project", project->name, true},
        {SolutionBindingScope::group, "group", group ? group->name : QStringLiteral("当前分组"),
         hasGroupContext()},
        {SolutionBindingScope::member, "member",
         QStringLiteral("当前入口未提供成员名单，暂不能按成员下发"), false},
    };
    for (const Choice& c : choices) {
        auto* card = new BindingScopeCard(
            labels::bindingScope(c.scope), c.subtitle, c.scope == _scope,
            [this, scope = c.scope] { selectScope(scope); }, form);
        card->setObjectName(QStringLiteral("solution-scope-") + QLatin1String(c.name));
        card->setEnabled(c.enabled);
        column->addWidget(card);
    }
    column->addWidget(
        solutionText(QStringLiteral("当前未接入成员目录，暂不能指定成员下发；可先选择项目或分组。"),
                     form, 12, 400, SolutionPaletteScope::of(this).neutral));
    replaceIn(_scopeColumn, _scopeForm, form);
}

void SolutionBindingScreen::refreshTargetStep() {
    QWidget* page = _targetColumn->parentWidget();
    auto* form = new QWidget(page);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bindingMetaRow(QStringLiteral("项目"), projectLabel(), form));
    column->addWidget(bindingMetaRow(QStringLiteral("项目组"),
                                     _scope == SolutionBindingScope::project
                                         ? QStringLiteral("（向项目下全部有效分组成员下发）")
                                         : groupLabel(),
                                     form));
    column->addWidget(
        bindingMetaRow(QStringLiteral("下发范围"), labels::bindingScope(_scope), form));
    replaceIn(_targetColumn, _targetForm, form);
}

void SolutionBindingScreen::refreshStrategyStep() {
    _strategies->setCurrentIndex(_strategies->findData(int(_strategy)));
    _profileRow->setVisible(_strategy == NormStrategy::specified);
    _profiles->setCurrentIndex(_normProfileId ? _profiles->findData(*_normProfileId) : -1);
}

void SolutionBindingScreen::refreshConfirmStep() {
    auto* summary = new QWidget(_confirmColumn->parentWidget());
    auto* column = new QVBoxLayout(summary);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        bindingMetaRow(QStringLiteral("下发范围"), labels::bindingScope(_scope), summary));
    column->addWidget(bindingMetaRow(QStringLiteral("项目"), projectLabel(), summary));
    if (_scope != SolutionBindingScope::project) {
        column->addWidget(bindingMetaRow(QStringLiteral("项目组"), groupLabel(), summary));
    }
    column->addWidget(
        bindingMetaRow(QStringLiteral("时间点"), labels::timepoint(_timepoint), summary));
    column->addWidget(bindingMetaRow(
        QStringLiteral("常模策略"),
        _strategy == NormStrategy::specified
            ? QStringLiteral("指定（%1）")
                  .arg(_normProfileId ? labels::normProfileChoice(_version->availableNormProfileIds,
                                                                  *_normProfileId)
                                      : QStringLiteral("—"))
            : QStringLiteral("自动"),
        summary));
    replaceIn(_confirmColumn, _confirmSummary, summary);
    _submitErrorLabel->setText(_submitError);
    _submitErrorLabel->setVisible(!_submitError.isEmpty());
}

void SolutionBindingScreen::selectScope(SolutionBindingScope scope) {
    _scope = scope;
    refresh();
}

void SolutionBindingScreen::next() {
    if (!stepValid()) return;
    _step = std::min(_step + 1, kBindingLastStep);
    refresh();
    // "下一步" is gone on the last step, and waits for a timepoint on the settings: the keyboard
    // goes on in the field it asks for instead of falling out of the wizard.
    if (_step == kBindingLastStep)
        _reason->setFocus(Qt::OtherFocusReason);
    else if (_step == 2 && !_next->isEnabled())
        _timepoints->setFocus(Qt::OtherFocusReason);
}

void SolutionBindingScreen::back() {
    _step = std::max(_step - 1, 0);
    refresh();
}

void SolutionBindingScreen::submit() {
    if (!canSubmit()) return;
    // The disabled button drops the keyboard focus; the answer hands it back to the wizard.
    const bool focusHeld = isAncestorOf(QApplication::focusWidget());
    const auto project = _host->contextProvider->currentProject();
    const auto group = _host->contextProvider->currentGroup();
    const std::optional<qint64> projectId = project ? std::optional(project->id) : std::nullopt;
    const std::optional<qint64> groupId =
        _scope != SolutionBindingScope::project && group ? std::optional(group->id) : std::nullopt;
    QList<qint64> memberIds;
    if (_scope == SolutionBindingScope::member) {
        memberIds = QList<qint64>(_members.begin(), _members.end());
        std::sort(memberIds.begin(), memberIds.end());
    }
    _submitting = true;
    _submitError.clear();
    _snapshot.reset();
    _binding.reset();
    refresh();

    CreateSnapshotRequest snapshot;
    snapshot.solutionVersionId = _version->solutionVersionId;
    snapshot.scope = _scope;
    snapshot.projectId = projectId;
    snapshot.groupId = groupId;
    snapshot.memberIds = memberIds;
    snapshot.timepoint = _timepoint;
    snapshot.normStrategy = _strategy;
    CreateBindingRequest binding;
    binding.projectId = projectId;
    binding.groupId = groupId;
    binding.memberIds = memberIds;
    binding.timepoint = _timepoint;
    binding.normStrategy = _strategy;
    if (_strategy == NormStrategy::specified) binding.normProfileId = _normProfileId;
    binding.onlyUnassigned = _onlyUnassigned;
    binding.auditReason = _reason->toPlainText().trimmed();
    framework::bindTo(
        this, settled(issueBinding(_host->repository, snapshot, binding)),
        [this, focusHeld](Settled<BindingIssued> result) {
            _submitting = false;
            if (!result.value) {
                qCWarning(lcSolution) << "solution issue failed:" << result.failure;
                _submitError = QStringLiteral("方案下发失败，可重试");
                refresh();
                if (focusHeld) _submit->setFocus(Qt::OtherFocusReason);
                return;
            }
            _snapshot = result.value->snapshot;
            _binding = result.value->binding;
            showResult();
            if (focusHeld) {
                findChild<QPushButton*>(QStringLiteral("solution-binding-open-snapshot"))
                    ->setFocus(Qt::OtherFocusReason);
            }
        },
        QStringLiteral("solution issue"));
}

void SolutionBindingScreen::showResult() {
    const SolutionPalette& palette = SolutionPaletteScope::of(this);
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    auto* icon = new QLabel(view);
    icon->setObjectName(QStringLiteral("solution-binding-success-icon"));
    icon->setFixedSize(64, 64);
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* grow = new QVariantAnimation(icon);
    grow->setDuration(kBindingGrowMs);
    grow->setStartValue(0.6);
    grow->setEndValue(1.0);
    grow->setEasingCurve(QEasingCurve::OutBack);
    const QColor green = palette.success;
    connect(grow, &QVariantAnimation::valueChanged, icon, [icon, green](const QVariant& v) {
        icon->setPixmap(framework::kitIconPixmap(QStringLiteral("check_circle"), green,
                                                 qRound(64 * v.toDouble())));
    });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
    QLabel* heading = solutionText(QStringLiteral("下发成功"), view, 20, 700);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* card = new QFrame(view);
    card->setFrameShape(QFrame::StyledPanel);
    auto* lines = new QVBoxLayout(card);
    const std::pair<const char*, QString> rows[] = {
        {"快照 ID", _snapshot->snapshotId},
        {"快照版本", _snapshot->version},
        {"报告模板版本", _snapshot->reportTemplateVersion},
        {"质控规则版本", _snapshot->qualityRuleVersion},
        {"下发记录 ID", _binding->bindingId},
        {"下发状态", labels::bindingStatus(_binding->status)},
    };
    for (const auto& [label, value] : rows) {
        lines->addWidget(
            solutionText(QString::fromUtf8(label) + QStringLiteral("：") + value, card));
    }
    card->setMaximumWidth(520);
    column->addWidget(card, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* open = new QPushButton(QStringLiteral("查看快照"), view);
    open->setObjectName(QStringLiteral("solution-binding-open-snapshot"));
    connect(open, &QPushButton::clicked, this,
            [this] { _host->navigation->openSnapshot(_snapshot->snapshotId); });
    buttons->addWidget(open);
    auto* done = new QPushButton(QStringLiteral("完成"), view);
    done->setObjectName(QStringLiteral("solution-binding-done"));
    connect(done, &QPushButton::clicked, this, [this] { _host->navigation->closeFeature(); });
    buttons->addWidget(done);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    _steps = nullptr;
    _body->showContent(view);
}

}  // namespace solution
