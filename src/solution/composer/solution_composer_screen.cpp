#include "solution/composer/solution_composer_screen.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"
#include "solution/composer/solution_composer_repository.h"
#include "solution/composer/tool_picker_dialog.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_input_style.h"
#include "solution/ui/solution_scroll_hold.h"
#include "solution/ui/solution_settled.h"
#include "solution/ui/solution_switch.h"

namespace solution {

namespace {

constexpr int kTwoColumnsFrom = 1000;
constexpr int kRightColumnWidth = 384;

const std::array<std::pair<const char*, const char*>, 3> kScenes{
    {{"医院", "clinical"}, {"科研", "research"}, {"学校", "school"}}};
const std::array<AssessmentTimepoint, 4> kTimepoints{
    AssessmentTimepoint::t0, AssessmentTimepoint::t1, AssessmentTimepoint::t2,
    AssessmentTimepoint::t3};

QLabel* dim(const QString& text, QWidget* parent, int size = 12) {
    return solutionText(text, parent, size, 400,
                        framework::AppTheme::tokens().scheme.onSurfaceVariant);
}

QLabel* icon(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(framework::kitIconPixmap(name, color, size));
    label->setFixedSize(size, size);
    return label;
}

QToolButton* chip(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QWidget* chipGroup(const QString& iconName, const QString& label, const QList<QToolButton*>& chips,
                   QWidget* parent) {
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(icon(iconName, SolutionPaletteScope::of(parent).primary, 16, group));
    head->addWidget(dim(label, group, 13), 1);
    column->addLayout(head);
    auto* flow = new framework::FlowLayout(8, 8);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QToolButton* c : chips) {
        c->setParent(group);
        flow->addWidget(c);
    }
    column->addLayout(flow);
    return group;
}

QWidget* issueBlock(const QString& objectName, const QColor& color, const QString& iconName,
                    const QString& title, const QStringList& lines, QWidget* parent) {
    QWidget* block =
        solutionBox(objectName, solutionTint(color, 0.08), solutionTint(color, 0.5), 8, parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(14, 10, 12, 10);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->addWidget(icon(iconName, color, 18, block));
    head->addWidget(solutionText(title, block, 13, 700, color), 1);
    column->addLayout(head);
    for (const QString& line : lines) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(24, 0, 0, 0);
        row->addWidget(icon(QStringLiteral("arrow_right"), color, 14, block), 0, Qt::AlignTop);
        row->addWidget(solutionText(line, block, 12), 1);
        column->addLayout(row);
    }
    return block;
}

QStringList issueTexts(const QList<ComposerIssue>& issues) {
    QStringList out;
    for (const ComposerIssue& issue : issues) out << issue.message;
    return out;
}

// "确认发布": the trimmed note, or none when the user does not confirm.
QCoro::Task<std::optional<QString>> confirmPublish(QWidget* context, QString name,
                                                   QString version) {
    auto* body = new QWidget;
    body->setMinimumWidth(420);
    auto* column = new QVBoxLayout(body);
    column->setSpacing(10);
    column->addWidget(solutionText(QStringLiteral("方案：「") + name + QStringLiteral("」"), body));
    column->addWidget(solutionText(QStringLiteral("版本：v") + version, body));
    column->addWidget(dim(QStringLiteral("发布说明（可选）"), body));
    auto* note = new QPlainTextEdit(body);
    note->setObjectName(QStringLiteral("solution-composer-release-note"));
    note->setAccessibleName(QStringLiteral("发布说明（可选）"));
    note->setTabChangesFocus(true);
    note->setFixedHeight(note->fontMetrics().lineSpacing() * 2 + 16);
    column->addWidget(note);
    column->addWidget(solutionText(
        QStringLiteral("发布不可撤回：将生成不可变方案版本，下游绑定/执行以此为权威。"), body, 12,
        400, SolutionPalette{}.warning));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setFlat(true);
    auto* confirm = new QPushButton(QStringLiteral("确认发布"));
    confirm->setObjectName(QStringLiteral("solution-composer-confirm"));
    confirm->setDefault(true);
    auto* title = new QLabel(QStringLiteral("确认发布"));
    title->setProperty("kitRole", "dialogTitle");
    QPointer<framework::CommonAlertDialog> dialog = new framework::CommonAlertDialog(
        body, {cancel, confirm}, title, context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("solution-composer-confirm-dialog"));
    dialog->setWindowTitle(QStringLiteral("确认发布"));
    dialog->setModal(true);
    dialog->setBarrierDismissible(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    QObject::connect(confirm, &QPushButton::clicked, dialog,
                     [dialog, note] { dialog->pop(note->toPlainText().trimmed()); });
    auto result = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, result] {
        const QVariant value = dialog->popResult();
        if (value.isValid()) *result = value.toString();
    });
    framework::endWith(context, dialog, [dialog] { dialog->pop(); });
    note->setFocus(Qt::OtherFocusReason);
    dialog->open();
    if (co_await framework::signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
    co_return *result;
}

QCoro::Task<PublishSolutionDraftResult> publishChecked(
    std::shared_ptr<SolutionComposerRepository> repository, PublishSolutionDraftRequest request) {
    PublishSolutionDraftResult result = co_await repository->publish(std::move(request));
    if (result.solutionId.isEmpty())
        throw framework::FormatError(QStringLiteral("发布未返回有效的方案 ID"));
    co_return result;
}

// The step card's handle: a press and drag moves the card; the drop falls in the gap nearest the
// pointer among the cards' centres.
class StepHandle : public QLabel {
public:
    StepHandle(std::function<void(QPoint)> dropped, QWidget* parent)
        : QLabel(parent), _dropped(std::move(dropped)) {
        setText(QStringLiteral("⠿"));
        setCursor(Qt::OpenHandCursor);
        setToolTip(QStringLiteral("拖拽排序"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        _dragging = event->button() == Qt::LeftButton;
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        setCursor(Qt::OpenHandCursor);
        if (std::exchange(_dragging, false)) _dropped(event->globalPosition().toPoint());
    }

private:
    std::function<void(QPoint)> _dropped;
    bool _dragging = false;
};

}  // namespace

void moveComposerStep(QList<ComposerStep>& steps, int from, int gap) {
    if (from < 0 || from >= steps.size() || gap < 0 || gap > steps.size()) return;
    const int to = gap > from ? gap - 1 : gap;
    if (to == from) return;
    steps.move(from, to);
}

SolutionComposerScreen::SolutionComposerScreen(
    std::shared_ptr<SolutionComposerRepository> repository,
    std::shared_ptr<const SolutionToolCatalog> toolCatalog, SolutionPalette palette,
    QWidget* parent)
    : SolutionPaletteScope(palette, parent),
      _repository(std::move(repository)),
      _catalog(std::move(toolCatalog)) {
    setObjectName(QStringLiteral("solution-composer"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(64);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(24, 8, 24, 8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // One line cut with an ellipsis: a long code must not push the subtitle out of the bar.
    _title = new framework::ElidedLabel(QString(), 1, bar);
    QFont titleFont = _title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Bold);
    _title->setFont(titleFont);
    _title->setObjectName(QStringLiteral("solution-composer-title"));
    _subtitle = dim(QString(), bar);
    titles->addWidget(_title);
    titles->addWidget(_subtitle);
    barRow->addLayout(titles, 1);
    _checkButton =
        new QPushButton(framework::kitIcon(QStringLiteral("rule_folder"), palette.primary, 18),
                        QStringLiteral("校验"), bar);
    _checkButton->setObjectName(QStringLiteral("solution-composer-validate"));
    _checkButton->setFlat(true);
    connect(_checkButton, &QPushButton::clicked, this, [this] { validate(); });
    barRow->addWidget(_checkButton);
    _publishButton =
        new QPushButton(framework::kitIcon(QStringLiteral("upload"), palette.primary, 18),
                        QStringLiteral("发布"), bar);
    _publishButton->setObjectName(QStringLiteral("solution-composer-publish"));
    connect(_publishButton, &QPushButton::clicked, this, [this] { publish(); });
    barRow->addWidget(_publishButton);
    page->addWidget(bar);

    QScrollArea* scroll = solutionVerticalScroll(QStringLiteral("solution-composer-body"), this);
    _scrollHold = new SolutionScrollHold(scroll);
    auto* body = new QWidget(scroll);
    _columns = new QBoxLayout(QBoxLayout::TopToBottom, body);
    _columns->setContentsMargins(24, 8, 24, 24);
    _columns->setSpacing(16);
    auto* left = new QWidget(body);
    _leftColumn = new QVBoxLayout(left);
    _leftColumn->setContentsMargins(0, 0, 0, 0);
    _leftColumn->setSpacing(16);
    _right = new QWidget(body);
    _rightColumn = new QVBoxLayout(_right);
    _rightColumn->setContentsMargins(0, 0, 0, 0);
    _rightColumn->setSpacing(16);
    _columns->addWidget(left, 1, Qt::AlignTop);
    _columns->addWidget(_right, 0, Qt::AlignTop);
    _leftColumn->addWidget(basicSection());
    _rightColumn->addWidget(rulesSection());
    _rightColumn->addWidget(deviceSection());
    _leftColumn->addStretch(1);
    _rightColumn->addStretch(1);
    scroll->setWidget(body);
    page->addWidget(scroll, 1);
    refresh();
}

void SolutionComposerScreen::resizeEvent(QResizeEvent* event) {
    SolutionPaletteScope::resizeEvent(event);
    const bool two = event->size().width() >= kTwoColumnsFrom;
    _columns->setDirection(two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (two) {
        _right->setFixedWidth(kRightColumnWidth);
    } else {
        _right->setMinimumWidth(0);
        _right->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

QWidget* SolutionComposerScreen::basicSection() {
    auto* box = new QWidget(this);
    box->setStyleSheet(solutionInputStyle(palette().primary));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto field = [box](const QString& label, const QString& hint, const char* name) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(hint.isEmpty() ? label : hint);
        edit->setAccessibleName(label);
        return edit;
    };
    const auto labelled = [box](const QString& label, QWidget* input) {
        auto* holder = new QWidget(box);
        auto* lines = new QVBoxLayout(holder);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        QLabel* caption = dim(label, holder);
        caption->setBuddy(input);
        lines->addWidget(caption);
        lines->addWidget(input);
        return holder;
    };
    _name = field(QStringLiteral("方案名称 *"), QStringLiteral("如：注意力评估方案"),
                  "solution-composer-name");
    _code =
        field(QStringLiteral("方案编号"), QStringLiteral("如：ATT-001"), "solution-composer-code");
    connect(_name, &QLineEdit::textEdited, this, [this](const QString& t) {
        _draft.name = t;
        noteEdit();
    });
    connect(_code, &QLineEdit::textEdited, this, [this](const QString& t) {
        _draft.code = t;
        noteEdit();
    });
    connect(_name, &QLineEdit::returnPressed, _code, [this] { _code->setFocus(); });
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    first->addWidget(labelled(QStringLiteral("方案名称 *"), _name), 3);
    first->addWidget(labelled(QStringLiteral("方案编号"), _code), 2);
    column->addLayout(first);
    _description = new QPlainTextEdit(box);
    _description->setObjectName(QStringLiteral("solution-composer-description"));
    _description->setPlaceholderText(QStringLiteral("简要描述方案目的、流程与适用人群"));
    _description->setAccessibleName(QStringLiteral("方案描述"));
    _description->setTabChangesFocus(true);
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 3 + 16);
    connect(_description, &QPlainTextEdit::textChanged, this, [this] {
        _draft.description = _description->toPlainText();
        noteEdit();
    });
    connect(_code, &QLineEdit::returnPressed, _description, [this] { _description->setFocus(); });
    column->addWidget(labelled(QStringLiteral("方案描述"), _description));
    _version = new QLineEdit(QStringLiteral("1.0.0"), box);
    _version->setObjectName(QStringLiteral("solution-composer-version"));
    _version->setAccessibleName(QStringLiteral("版本"));
    _version->setMaximumWidth(200);
    connect(_version, &QLineEdit::textEdited, this, &SolutionComposerScreen::noteEdit);
    QWidget* version = labelled(QStringLiteral("版本"), _version);
    version->setMaximumWidth(200);
    column->addWidget(version, 0, Qt::AlignLeft);

    for (const auto& [label, key] : kScenes) {
        QToolButton* c = chip(QString::fromUtf8(label), box);
        c->setObjectName(QStringLiteral("solution-composer-scene-") + QLatin1String(key));
        const QString sceneKey = QString::fromLatin1(key);
        connect(c, &QToolButton::toggled, this, [this, sceneKey](bool on) {
            if (on == _draft.scenes.contains(sceneKey)) return;
            mutate([&](ComposerDraft& d) {
                if (on)
                    d.scenes.append(sceneKey);
                else
                    d.scenes.removeAll(sceneKey);
            });
        });
        _sceneChips.append(c);
    }
    column->addWidget(
        chipGroup(QStringLiteral("category"), QStringLiteral("适用场景"), _sceneChips, box));
    for (AssessmentTimepoint point : kTimepoints) {
        QToolButton* c = chip(toWire(point), box);
        c->setObjectName(QStringLiteral("solution-composer-timepoint-") + toWire(point));
        const QString wire = toWire(point);
        connect(c, &QToolButton::toggled, this, [this, wire](bool on) {
            const AssessmentTimepoint value = fromWire<AssessmentTimepoint>(std::optional(wire));
            if (on == _draft.timepoints.contains(value)) return;
            mutate([&](ComposerDraft& d) {
                if (on)
                    d.timepoints.append(value);
                else
                    d.timepoints.removeAll(value);
            });
        });
        _timepointChips.append(c);
    }
    column->addWidget(
        chipGroup(QStringLiteral("timeline"), QStringLiteral("支持时间点"), _timepointChips, box));
    return new SolutionSectionCard(QStringLiteral("基础信息"), box,
                                   {.icon = QStringLiteral("info_outline"),
                                    .subtitle = QStringLiteral("方案的标识、版本与适用范围")},
                                   this);
}

QWidget* SolutionComposerScreen::switchRow(const QString& title, const QString& subtitle,
                                           const QString& iconName, bool on,
                                           std::function<void(bool)> set, QWidget* parent) {
    const SolutionPalette& p = palette();
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(10);
    QWidget* square = solutionBox(QStringLiteral("solution-composer-switch-icon"),
                                  solutionTint(p.primary, 0.1), {}, 8, row);
    square->setFixedSize(32, 32);
    auto* squareLayout = new QVBoxLayout(square);
    squareLayout->setContentsMargins(0, 0, 0, 0);
    squareLayout->addWidget(icon(iconName, p.primary, 18, square), 0, Qt::AlignCenter);
    layout->addWidget(square);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(solutionText(title, row, 13, 600));
    texts->addWidget(dim(subtitle, row));
    layout->addLayout(texts, 1);
    auto* toggle = new SolutionSwitch(row);
    toggle->setAccessibleName(title);
    toggle->setChecked(on);
    connect(toggle, &SolutionSwitch::toggled, this, std::move(set));
    layout->addWidget(toggle);
    _switches.append(toggle);
    return row;
}

QWidget* SolutionComposerScreen::rulesSection() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    struct Rule {
        const char* title;
        const char* subtitle;
        const char* icon;
        bool ExecutionRules::*flag;
    };
    const Rule rules[] = {
        {"允许暂停", "受试者可主动暂停当前步骤", "pause", &ExecutionRules::allowPause},
        {"允许恢复", "可从上次暂停的位置继续执行", "play", &ExecutionRules::allowResume},
        {"分段执行", "按步骤分段下发，适合较长方案", "view_stream", &ExecutionRules::segmented},
        {"必须完成所有必选工具", "未完成必选步骤则方案判定为未完成", "task_alt",
         &ExecutionRules::requiresAllRequiredTools},
    };
    for (const Rule& rule : rules) {
        if (column->count() > 0) {
            auto* line = new QFrame(box);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            column->addWidget(line);
        }
        const auto flag = rule.flag;
        QWidget* row = switchRow(
            QString::fromUtf8(rule.title), QString::fromUtf8(rule.subtitle),
            QString::fromLatin1(rule.icon), _draft.rules.*flag,
            [this, flag](bool on) {
                if (_draft.rules.*flag == on) return;
                mutate([&](ComposerDraft& d) {
                    ExecutionRules copy = d.rules;
                    copy.*flag = on;
                    d.rules = copy;
                });
            },
            box);
        column->addWidget(row);
    }
    return new SolutionSectionCard(QStringLiteral("执行规则"), box,
                                   {.icon = QStringLiteral("rule_folder"),
                                    .subtitle = QStringLiteral("控制方案执行过程中的行为约束")},
                                   this);
}

QWidget* SolutionComposerScreen::deviceSection() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(dim(QStringLiteral("屏幕方向"), box, 13));
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto* group = new QButtonGroup(box);
    group->setExclusive(true);
    const auto segment = [&](const QString& label, const char* value) {
        QToolButton* s = chip(label, box);
        s->setObjectName(QStringLiteral("solution-composer-orientation-") + QLatin1String(value));
        s->setIcon(framework::kitIcon(QStringLiteral("phone_iphone"), palette().primary, 16));
        s->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        group->addButton(s);
        segments->addWidget(s);
        const QString orientation = QString::fromLatin1(value);
        connect(s, &QToolButton::toggled, this, [this, orientation](bool on) {
            if (!on || _draft.device.orientation == orientation) return;
            mutate([&](ComposerDraft& d) {
                DeviceRequirements copy = d.device;
                copy.orientation = orientation;
                d.device = copy;
            });
        });
        return s;
    };
    _landscape = segment(QStringLiteral("横屏"), "landscape");
    _portrait = segment(QStringLiteral("竖屏"), "portrait");
    segments->addStretch(1);
    column->addLayout(segments);
    QWidget* audio = switchRow(
        QStringLiteral("需要音频"), QStringLiteral("步骤含声音刺激或语音反馈时需开启"),
        QStringLiteral("voice"), _draft.device.requiresAudio,
        [this](bool on) {
            if (_draft.device.requiresAudio == on) return;
            mutate([&](ComposerDraft& d) {
                DeviceRequirements copy = d.device;
                copy.requiresAudio = on;
                d.device = copy;
            });
        },
        box);
    column->addWidget(audio);
    return new SolutionSectionCard(QStringLiteral("设备要求"), box,
                                   {.icon = QStringLiteral("phone_iphone"),
                                    .subtitle = QStringLiteral("目标设备的运行环境约束")},
                                   this);
}

QWidget* SolutionComposerScreen::stepCard(int index, QWidget* parent) {
    const ComposerStep& s = _draft.steps[index];
    const auto& tokens = framework::AppTheme::tokens();
    QWidget* card = solutionBox(QStringLiteral("solution-composer-step"), tokens.cardColor,
                                tokens.scheme.outlineVariant, 10, parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(new StepHandle(
        [this, index, parent](QPoint global) {
            // The gap before the first card whose middle lies below the drop point.
            int gap = 0;
            for (QWidget* other : parent->findChildren<QWidget*>(
                     QStringLiteral("solution-composer-step"), Qt::FindDirectChildrenOnly)) {
                const QRect area(other->mapToGlobal(QPoint(0, 0)), other->size());
                if (global.y() > area.center().y()) ++gap;
            }
            reorderStep(index, gap);
        },
        card));
    row->addWidget(solutionText(QString::number(index + 1), card, 13, 700, palette().primary));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(solutionText(s.step.name, card, 13, 600));
    texts->addWidget(dim(s.code + QStringLiteral(" · ") +
                             toolTypeMeta(palette(), s.step.type).label + QStringLiteral(" · ") +
                             QString::number(s.step.estimatedMinutes) + QStringLiteral(" 分钟"),
                         card));
    row->addLayout(texts, 1);
    return card;
}

QWidget* SolutionComposerScreen::toolsSection() {
    const SolutionPalette& p = palette();
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto addButton = [this](QWidget* parent) {
        auto* button =
            new QPushButton(framework::kitIcon(QStringLiteral("add"), palette().primary, 18),
                            QStringLiteral("添加工具"), parent);
        button->setObjectName(QStringLiteral("solution-composer-add-tool"));
        connect(button, &QPushButton::clicked, this, [this] { addStep(); });
        return button;
    };
    _addTool = addButton(nullptr);
    _addToolInPanel = nullptr;
    if (_draft.steps.isEmpty()) {
        QWidget* empty =
            solutionBox(QStringLiteral("solution-composer-tools-empty"),
                        solutionTint(p.primary, 0.04), solutionTint(p.primary, 0.4), 12, box);
        auto* lines = new QVBoxLayout(empty);
        lines->setContentsMargins(16, 20, 16, 20);
        lines->setSpacing(8);
        QWidget* tile = solutionBox(QStringLiteral("solution-composer-tools-icon"),
                                    solutionTint(p.primary, 0.12), {}, 12, empty);
        tile->setFixedSize(48, 48);
        auto* tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->addWidget(icon(QStringLiteral("build"), p.primary, 24, tile), 0,
                              Qt::AlignCenter);
        lines->addWidget(tile, 0, Qt::AlignHCenter);
        lines->addWidget(solutionText(QStringLiteral("尚未添加工具"), empty, 14, 600), 0,
                         Qt::AlignHCenter);
        QLabel* hint = dim(QStringLiteral("从工具库选择认知工具，组成多步骤执行方案"), empty);
        hint->setAlignment(Qt::AlignCenter);
        lines->addWidget(hint);
        _addToolInPanel = addButton(empty);
        lines->addWidget(_addToolInPanel, 0, Qt::AlignHCenter);
        column->addWidget(empty);
    } else {
        auto* steps = new QWidget(box);
        auto* stepColumn = new QVBoxLayout(steps);
        stepColumn->setContentsMargins(0, 0, 0, 0);
        stepColumn->setSpacing(8);
        for (int i = 0; i < _draft.steps.size(); ++i) stepColumn->addWidget(stepCard(i, steps));
        column->addWidget(steps);
    }
    return new SolutionSectionCard(
        QStringLiteral("编排工具（%1）").arg(_draft.steps.size()), box,
        {.icon = QStringLiteral("build"),
         .subtitle = QStringLiteral("按执行顺序拖拽排列，点击卡片可配置"),
         .trailing = _addTool},
        this);
}

QWidget* SolutionComposerScreen::validationSection() {
    const SolutionPalette& p = palette();
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QSet<QString> dimensions;
    for (const ComposerStep& s : _draft.steps)
        dimensions.insert(composerDimensionText(s.dimension));
    const QString covered = dimensions.isEmpty() ? QStringLiteral("-")
                            : dimensions.size() == 1
                                ? *dimensions.cbegin()
                                : QStringLiteral("%1 项").arg(dimensions.size());
    auto* tiles = new QGridLayout;
    tiles->setSpacing(8);
    tiles->addWidget(
        new StatTile(QStringLiteral("工具数"), QString::number(_draft.steps.size()), box), 0, 0);
    tiles->addWidget(
        new StatTile(QStringLiteral("预估总时长"),
                     QString::number(_draft.estimatedTotalMinutes()) + QStringLiteral(" 分钟"),
                     box),
        0, 1);
    tiles->addWidget(new StatTile(QStringLiteral("覆盖维度"), covered, box), 1, 0);
    tiles->addWidget(
        new StatTile(QStringLiteral("时间点"), QString::number(_draft.timepoints.size()), box), 1,
        1);
    column->addLayout(tiles);
    _validateNow = nullptr;
    if (!_validation) {
        QWidget* hint = solutionBox(QStringLiteral("solution-composer-hint"),
                                    solutionTint(p.info, 0.1), solutionTint(p.info, 0.4), 8, box);
        auto* row = new QHBoxLayout(hint);
        row->setContentsMargins(12, 10, 12, 10);
        row->addWidget(icon(QStringLiteral("info_outline"), p.info, 18, hint), 0, Qt::AlignTop);
        row->addWidget(
            solutionText(QStringLiteral("发布前请检查方案完整性，或在下方直接校验"), hint, 12), 1);
        _validateNow =
            new QPushButton(framework::kitIcon(QStringLiteral("rule_folder"), p.primary, 16),
                            QStringLiteral("立即校验"), hint);
        _validateNow->setObjectName(QStringLiteral("solution-composer-validate-now"));
        connect(_validateNow, &QPushButton::clicked, this, [this] { validate(); });
        row->addWidget(_validateNow);
        column->addWidget(hint);
    } else {
        if (!_validation->blocking.isEmpty()) {
            column->addWidget(issueBlock(
                QStringLiteral("solution-composer-blocking"), p.danger, QStringLiteral("cancel"),
                QStringLiteral("阻断项（必须修正）"), issueTexts(_validation->blocking), box));
        }
        if (!_validation->warnings.isEmpty()) {
            column->addWidget(issueBlock(QStringLiteral("solution-composer-warnings"), p.warning,
                                         QStringLiteral("warning_rounded"),
                                         QStringLiteral("警告（可放行）"),
                                         issueTexts(_validation->warnings), box));
        }
        if (_validation->isValid() && _validation->warnings.isEmpty()) {
            column->addWidget(issueBlock(QStringLiteral("solution-composer-ok"), p.success,
                                         QStringLiteral("check_circle"),
                                         QStringLiteral("校验通过，无阻断或警告"), {}, box));
        }
    }
    return new SolutionSectionCard(QStringLiteral("校验与预览"), box,
                                   {.icon = QStringLiteral("bar_chart"),
                                    .subtitle = QStringLiteral("实时统计与发布前完整性检查")},
                                   this);
}

void SolutionComposerScreen::mutate(const std::function<void(ComposerDraft&)>& edit) {
    edit(_draft);
    _validation.reset();
    noteEdit();
    refresh();
}

void SolutionComposerScreen::noteEdit() {
    ++_edits;
    _unsaved.mark();
}

void SolutionComposerScreen::refresh() {
    _title->setFullText(_draft.code.isEmpty() ? QStringLiteral("方案编排")
                                              : QStringLiteral("编排：") + _draft.code);
    _subtitle->setText(QString::number(_draft.steps.size()) +
                       QStringLiteral(" 个步骤 · 低代码编排"));
    _publishButton->setEnabled(!_publishing);
    for (std::size_t i = 0; i < kScenes.size(); ++i) {
        const QSignalBlocker quiet(_sceneChips[qsizetype(i)]);
        _sceneChips[qsizetype(i)]->setChecked(
            _draft.scenes.contains(QString::fromLatin1(kScenes[i].second)));
    }
    for (std::size_t i = 0; i < kTimepoints.size(); ++i) {
        const QSignalBlocker quiet(_timepointChips[qsizetype(i)]);
        _timepointChips[qsizetype(i)]->setChecked(_draft.timepoints.contains(kTimepoints[i]));
    }
    const bool portrait = _draft.device.orientation == QStringLiteral("portrait");
    {
        const QSignalBlocker a(_landscape);
        const QSignalBlocker b(_portrait);
        (portrait ? _portrait : _landscape)->setChecked(true);
    }
    // The cards that show counts and results are built again; the rest keep their state. The
    // page keeps its height under the reader, and the focus moves to the new card's control
    // before the old card hides: a hidden focus would pass to the next widget in the chain,
    // which the scroll area then scrolls to.
    _scrollHold->hold();
    QWidget* const focused = focusWidget();
    const bool addHeld = focused && focused == _addTool;
    const bool panelAddHeld = focused && focused == _addToolInPanel;
    const bool checkHeld = focused && focused == _validateNow;
    QWidget* const oldTools = std::exchange(_tools, toolsSection());
    _leftColumn->insertWidget(1, _tools);
    _tools->show();
    QWidget* const oldCheck = std::exchange(_check, validationSection());
    _rightColumn->insertWidget(2, _check);
    _check->show();
    QWidget* heir = nullptr;
    if (addHeld || panelAddHeld)
        heir = panelAddHeld && _addToolInPanel ? _addToolInPanel : _addTool;
    else if (checkHeld)
        heir = _validateNow ? _validateNow : _checkButton;
    if (heir) heir->setFocus(Qt::OtherFocusReason);
    for (QWidget* old : {oldTools, oldCheck}) {
        if (!old) continue;
        old->hide();
        old->deleteLater();
    }
    keepReadingOrder();
}

// New cards join the focus chain at its end; Tab follows the page: basic information, tools,
// execution rules, device requirements, validation.
void SolutionComposerScreen::keepReadingOrder() {
    QList<QWidget*> order{_name, _code, _description, _version};
    for (QToolButton* chip : _sceneChips) order << chip;
    for (QToolButton* chip : _timepointChips) order << chip;
    order << _addTool;
    if (_addToolInPanel) order << _addToolInPanel;
    for (qsizetype i = 0; i + 1 < _switches.size(); ++i) order << _switches[i];
    order << _landscape << _portrait << _switches.last();
    if (_validateNow) order << _validateNow;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void SolutionComposerScreen::validate() {
    _validation = ComposerDraftValidator::validate(_draft);
    refresh();
}

void SolutionComposerScreen::reorderStep(int from, int gap) {
    mutate([&](ComposerDraft& d) { moveComposerStep(d.steps, from, gap); });
}

void SolutionComposerScreen::addStep() {
    // A tool already in the draft may be picked again: a step may repeat.
    framework::bindTo(
        this, ToolPickerDialog::show(this, _catalog->tools()),
        [this](std::optional<QList<ComposerTool>> picked) {
            if (!picked || picked->isEmpty()) return;
            mutate([&](ComposerDraft& d) {
                for (const ComposerTool& tool : *picked)
                    d.steps.append(ComposerStep::fromTool(tool));
            });
        },
        QStringLiteral("solution composer tool picker"));
}

void SolutionComposerScreen::publish() {
    if (_publishing) return;
    validate();
    if (!_validation->isValid()) {
        framework::Application::toast(QStringLiteral("存在阻断项，请先修正后再发布"));
        return;
    }
    framework::bindTo(
        this, confirmPublish(this, _draft.name, composerVersion(_version->text())),
        [this](std::optional<QString> note) {
            if (!note || _publishing) return;
            _publishing = true;
            refresh();
            PublishSolutionDraftRequest request =
                PublishSolutionDraftRequest::fromDraft(_draft, _version->text(), *note);
            framework::bindTo(
                this, settled(publishChecked(_repository, std::move(request))),
                [this, published = _edits](Settled<PublishSolutionDraftResult> outcome) {
                    if (outcome.value) {
                        // An edit made while it was published is still unsaved.
                        if (_edits == published) _unsaved.clear();
                        framework::Application::toast(
                            QStringLiteral("已发布：") + outcome.value->solutionId +
                            QStringLiteral("（v") + outcome.value->version + QStringLiteral("）"));
                    } else {
                        framework::Application::toast(QStringLiteral("发布失败：") +
                                                      outcome.failure);
                    }
                    _publishing = false;
                    refresh();
                },
                QStringLiteral("solution composer publish"));
        },
        QStringLiteral("solution composer confirmation"));
}

QWidget* SolutionComposerFeature::build(QWidget* parent) const {
    if (isAvailable && !isAvailable()) return new QWidget(parent);
    return builder(parent);
}

}  // namespace solution
