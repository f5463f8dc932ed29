#include "velmora/widgets/debug/skills/skill_test_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/core/errors.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"
#include "velmora/core/skills/routine_executor.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/widgets/debug/shared/debug_modal.h"

namespace velmora {

namespace {

QColor skillTestAccent() { return QColor(QRgb(SkillTestPanel::kAccent)); }
QColor skillTestNameColour() { return QColor(0xFF6A1B9Au); }

QColor skillTestAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

QFont skillTestMono(int pointSize) {
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(pointSize);
    return font;
}

QLabel* mutedBox(const QString& text, QWidget* parent) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* box = new QLabel(text, parent);
    box->setObjectName(QStringLiteral("skillSelectorNotice"));
    box->setTextFormat(Qt::PlainText);
    box->setWordWrap(true);
    box->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; "
                                      "padding: 10px; }")
                           .arg(scheme.onSurfaceVariant.name(QColor::HexArgb),
                                scheme.surfaceContainerHigh.name(QColor::HexArgb)));
    return box;
}

}  // namespace

SkillTestPanel::SkillTestPanel(QString skillName, SkillTestServices services, QWidget* parent)
    : QWidget(parent), _skillName(std::move(skillName)), _services(std::move(services)) {
    setObjectName(QStringLiteral("skillTestPanel"));
    // Start-up: the store's skill of that name, or without a store a fixed skill of the name.
    if (_services.registryStore) {
        for (const SkillInfo& skill : _services.registryStore->skills())
            if (skill.name == _skillName) {
                _selectedSkill = skill;
                break;
            }
        connect(_services.registryStore, &ResourceRegistryStore::mirrored, this,
                &SkillTestPanel::rebuildSelector);
    } else {
        SkillInfo placeholder;
        placeholder.name = _skillName;
        _selectedSkill = placeholder;
    }
    _resolveRoutine();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _header = _buildHeader();
    outer->addWidget(_header);
    auto* scroll = new QScrollArea(this);
    _scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    _column = new QVBoxLayout(body);
    _column->setContentsMargins(20, 16, 20, 20);
    _column->setSpacing(12);
    _selectorBox = new QWidget(body);
    new QVBoxLayout(_selectorBox);
    _selectorBox->layout()->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_selectorBox);
    _meta = new QWidget(body);
    new QVBoxLayout(_meta);
    _meta->layout()->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_meta);

    _column->addWidget(_buildSectionLabel(QStringLiteral("附加上下文（可选）"), body));
    _contextController = new QPlainTextEdit(body);
    _contextController->setObjectName(QStringLiteral("skillTestContext"));
    _contextController->setPlaceholderText(QStringLiteral("在此输入补充信息或任务描述（可选）…"));
    _contextController->setFont(skillTestMono(12));
    const int lineHeight = QFontMetrics(_contextController->font()).lineSpacing();
    _contextController->setFixedHeight(lineHeight * 3 + 20);
    _contextController->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px dashed %1; border-radius: 8px; padding: "
                       "4px; } QPlainTextEdit:focus { border: 1.5px solid %2; }")
            .arg(skillTestAlpha(skillTestAccent(), 0.5).name(QColor::HexArgb),
                 skillTestAccent().name(QColor::HexArgb)));
    _column->addWidget(_contextController);

    _runButton = new QPushButton(body);
    _runButton->setObjectName(QStringLiteral("skillTestRun"));
    _runButton->setCursor(Qt::PointingHandCursor);
    _runButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                       "border-radius: 8px; padding: 10px; font-weight: 600; } "
                       "QPushButton:disabled { background: %2; }")
            .arg(skillTestAccent().name(QColor::HexArgb),
                 skillTestAlpha(skillTestAccent(), 0.35).name(QColor::HexArgb)));
    connect(_runButton, &QPushButton::clicked, this, &SkillTestPanel::_run);
    _column->addWidget(_runButton);

    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    _errorLabel = new QLabel(body);
    _errorLabel->setObjectName(QStringLiteral("skillTestError"));
    _errorLabel->setTextFormat(Qt::PlainText);
    _errorLabel->setWordWrap(true);
    _errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _errorLabel->setFont(skillTestMono(12));
    _errorLabel->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                       "border-radius: 8px; padding: 10px; }")
            .arg(scheme.error.name(QColor::HexArgb),
                 skillTestAlpha(scheme.error, 0.08).name(QColor::HexArgb),
                 skillTestAlpha(scheme.error, 0.3).name(QColor::HexArgb)));
    _column->addWidget(_errorLabel);
    _column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    rebuildSelector();
    rebuild();
}

SkillTestPanel::~SkillTestPanel() = default;

SkillTestPanel* SkillTestPanel::show(QWidget* context, const QString& skillName,
                                     SkillTestServices services) {
    auto* panel = new SkillTestPanel(skillName, std::move(services));
    const QWidget* window = context ? context->window() : nullptr;
    const QSize screen = window ? window->size() : QSize(1280, 800);
    panel->setFixedWidth(qRound(screen.width() * 0.58));
    panel->setMaximumHeight(qRound(screen.height() * 0.85));
    // The header and the whole body, up to the limit: a scroll area's own hint stops short of
    // its content, which left the run button below the fold.
    QWidget* body = panel->_scroll->widget();
    int bodyHeight = body->heightForWidth(panel->width());
    if (bodyHeight < 0) bodyHeight = body->sizeHint().height();
    const int wanted = panel->_header->sizeHint().height() + bodyHeight;
    panel->resize(panel->width(), std::min(wanted, panel->maximumHeight()));
    openDebugModal(panel, context);
    return panel;
}

void SkillTestPanel::_resolveRoutine() {
    if (!_selectedSkill) {
        _routine.reset();
        return;
    }
    _routine = VelmicRoutine::fromSkill(*_selectedSkill);
}

void SkillTestPanel::_selectSkill(const SkillInfo& skill) {
    if (_selectedSkill && _selectedSkill->name == skill.name) return;
    _selectedSkill = skill;
    _result.reset();
    _error.reset();
    _resolveRoutine();
    rebuildSelector();
    rebuild();
}

framework::Json SkillTestPanel::_collectParams() const {
    framework::Json params = framework::Json::object();
    if (!_routine) return params;
    const QString context = _contextController->toPlainText().trimmed();
    if (!context.isEmpty()) params["context"] = context.toStdString();
    return params;
}

void SkillTestPanel::_run() {
    if (!_selectedSkill || !_routine || _running) return;
    _running = true;
    _result.reset();
    _error.reset();
    rebuild();
    auto run = [](std::function<std::shared_ptr<RoutineExecutor>()> lookup, VelmicRoutine routine,
                  framework::Json params)
        -> QCoro::Task<std::pair<std::optional<framework::Json>, std::optional<QString>>> {
        std::optional<QString> failure;
        std::optional<framework::Json> result;
        try {
            if (!lookup)
                throw framework::StateError(QStringLiteral("RoutineExecutor is not registered"));
            const std::shared_ptr<RoutineExecutor> executor = lookup();
            auto running = executor->execute(std::move(routine), std::move(params));
            result = co_await std::move(running);
        } catch (...) {
            failure = framework::errorText(std::current_exception());
        }
        co_return std::pair(result, failure);
    };
    framework::bindTo(
        this, run(_services.executor, *_routine, _collectParams()),
        [this](std::pair<std::optional<framework::Json>, std::optional<QString>> outcome) {
            _running = false;
            _result = std::move(outcome.first);
            _error = std::move(outcome.second);
            rebuild();
            Q_EMIT runFinished();
        },
        QStringLiteral("Skill test run"));
}

QWidget* SkillTestPanel::_buildHeader() {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("skillTestHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(
        QStringLiteral("#skillTestHeader { background: #FFF6ECF8; border-bottom: 1px solid %1; }")
            .arg(skillTestAccent().name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 12);
    auto* icon = new QLabel(header);
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("science"), skillTestAccent(), 20,
                                             header->devicePixelRatioF()));
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                            .arg(skillTestAlpha(skillTestAccent(), 0.15).name(QColor::HexArgb)));
    row->addWidget(icon);
    row->addSpacing(10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("SKILL TEST PANEL"), header);
    QFont captionFont = caption->font();
    captionFont.setPointSize(9);
    captionFont.setBold(true);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    caption->setFont(captionFont);
    caption->setStyleSheet(
        QStringLiteral("color: %1;").arg(skillTestAccent().name(QColor::HexArgb)));
    titles->addWidget(caption);
    auto* subtitle =
        new QLabel(QStringLiteral("直接测试入口 — 选择技能，填入参数，立即执行"), header);
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;")
                                .arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("skillTestClose"));
    close->setAutoRaise(true);
    close->setIcon(framework::kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, 18));
    connect(close, &QToolButton::clicked, this,
            [this] { framework::CommonAlertDialog::popDialog(window()); });
    row->addWidget(close);
    return header;
}

QLabel* SkillTestPanel::_buildSectionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(12);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(skillTestAccent().name(QColor::HexArgb)));
    return label;
}

QLabel* SkillTestPanel::_badge(const QString& text, const QColor& colour, QWidget* parent) {
    auto* badge = new QLabel(text, parent);
    badge->setObjectName(QStringLiteral("skillTestBadge"));
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid "
                                        "%3; border-radius: 5px; padding: 2px 6px; font-size: "
                                        "12px; font-weight: 600; }")
                             .arg(colour.name(QColor::HexArgb),
                                  skillTestAlpha(colour, 0.1).name(QColor::HexArgb),
                                  skillTestAlpha(colour, 0.3).name(QColor::HexArgb)));
    return badge;
}

void SkillTestPanel::rebuildSelector() {
    QLayout* column = _selectorBox->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    _selector = nullptr;
    if (!_services.registryStore) {
        if (!_selectedSkill) {
            column->addWidget(
                mutedBox(QStringLiteral("技能系统尚未初始化，请在登录后重新打开"), _selectorBox));
            return;
        }
        column->addWidget(_buildSectionLabel(QStringLiteral("技能"), _selectorBox));
        auto* fixed = new QLabel(_selectedSkill->name, _selectorBox);
        fixed->setObjectName(QStringLiteral("skillTestFixedSkill"));
        fixed->setFont(skillTestMono(12));
        fixed->setStyleSheet(QStringLiteral("QLabel { color: %1; background: #FFF6ECF8; "
                                            "border-radius: 8px; padding: 10px; }")
                                 .arg(skillTestNameColour().name(QColor::HexArgb)));
        column->addWidget(fixed);
        return;
    }
    const QList<SkillInfo>& skills = _services.registryStore->skills();
    column->addWidget(_buildSectionLabel(QStringLiteral("选择技能"), _selectorBox));
    if (skills.isEmpty()) {
        column->addWidget(mutedBox(QStringLiteral("暂无可用技能"), _selectorBox));
        return;
    }
    _selector = new QComboBox(_selectorBox);
    _selector->setObjectName(QStringLiteral("skillTestSelector"));
    _selector->setPlaceholderText(QStringLiteral("选择要测试的技能…"));
    _selector->setFont(skillTestMono(11));
    int current = -1;
    for (int i = 0; i < skills.size(); ++i) {
        const SkillInfo& skill = skills.at(i);
        _selector->addItem(skill.name);
        if (!skill.description.isEmpty())
            _selector->setItemData(i, skill.description, Qt::ToolTipRole);
        if (_selectedSkill && skill.name == _selectedSkill->name) current = i;
    }
    _selector->setCurrentIndex(current);
    connect(_selector, &QComboBox::activated, this, [this](int index) {
        if (!_services.registryStore) return;
        const QList<SkillInfo>& list = _services.registryStore->skills();
        if (index >= 0 && index < list.size()) _selectSkill(list.at(index));
    });
    column->addWidget(_selector);
}

QWidget* SkillTestPanel::_buildSkillMeta() {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* box = new QWidget(_meta);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    if (!_selectedSkill->description.isEmpty()) {
        auto* description = new QLabel(_selectedSkill->description, box);
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        description->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;")
                                       .arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
        column->addWidget(description);
    }
    if (_routine) {
        auto* badges = new QHBoxLayout;
        badges->setSpacing(6);
        const int parameterCount = int(_routine->parameters.size());
        if (parameterCount > 0)
            badges->addWidget(_badge(QString::number(parameterCount) + QStringLiteral(" 个参数"),
                                     scheme.primary, box));
        if (!_routine->tools.isEmpty())
            badges->addWidget(
                _badge(QString::number(_routine->tools.size()) + QStringLiteral(" 工具"),
                       skillTestAccent(), box));
        badges->addWidget(_badge(QStringLiteral("user"), scheme.onSurfaceVariant, box));
        badges->addStretch(1);
        column->addLayout(badges);
    }
    return box;
}

void SkillTestPanel::rebuild() {
    QLayout* meta = _meta->layout();
    while (QLayoutItem* item = meta->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _meta->setVisible(_selectedSkill.has_value());
    if (_selectedSkill) meta->addWidget(_buildSkillMeta());
    _runButton->setEnabled(_selectedSkill.has_value() && !_running);
    _runButton->setText(_running ? QStringLiteral("执行中…") : QStringLiteral("执行技能"));
    _runButton->setIcon(_running ? QIcon()
                                 : framework::kitIcon(QStringLiteral("play"), Qt::white, 16));
    _errorLabel->setVisible(_error.has_value());
    _errorLabel->setText(_error.value_or(QString()));
}

}  // namespace velmora
