#include "solution/composer/tool_picker_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_palette.h"

namespace solution {

namespace {

constexpr int kHeadingKind = 0;
constexpr int kToolKind = 1;
constexpr std::array kDimensions{ComposerToolDimension::attention, ComposerToolDimension::memory,
                                 ComposerToolDimension::executiveFunction,
                                 ComposerToolDimension::emotion, ComposerToolDimension::other};

bool matches(const ComposerTool& tool, const QString& term) {
    return term.isEmpty() || tool.name.toLower().contains(term) ||
           tool.code.toLower().contains(term) || tool.description.toLower().contains(term);
}

// One tool row: its check box carries the name; code, type and minutes beside it.
class ToolRow : public QWidget {
public:
    explicit ToolRow(std::function<void(const QString&)> toggled, QWidget* parent)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(12);
        _check = new QCheckBox(this);
        row->addWidget(_check, 1);
        _facts = new QLabel(this);
        _facts->setTextFormat(Qt::PlainText);
        framework::setTextColour(_facts, framework::AppTheme::tokens().scheme.onSurfaceVariant);
        row->addWidget(_facts);
        connect(_check, &QCheckBox::clicked, this,
                [this, toggled = std::move(toggled)] { toggled(_toolId); });
    }
    void bind(const ComposerTool& tool, bool selected) {
        _toolId = tool.toolId;
        setObjectName(QStringLiteral("solution-tool-") + tool.toolId);
        _check->setText(tool.name);
        _check->setChecked(selected);
        _facts->setText(tool.code + QStringLiteral(" · ") +
                        toolTypeMeta(SolutionPalette{}, tool.type).label + QStringLiteral(" · ") +
                        QString::number(tool.estimatedMinutes) + QStringLiteral(" 分钟"));
    }

private:
    QString _toolId;
    QCheckBox* _check;
    QLabel* _facts;
};

}  // namespace

ToolGroups groupComposerTools(const QList<ComposerTool>& tools, const QString& query) {
    const QString term = query.trimmed().toLower();
    ToolGroups groups;
    for (ComposerToolDimension dimension : kDimensions) {
        QList<ComposerTool> members;
        for (const ComposerTool& tool : tools)
            if (tool.dimension == dimension && matches(tool, term)) members.append(tool);
        if (!members.isEmpty()) groups.append({dimension, std::move(members)});
    }
    return groups;
}

ToolPickerDialog::ToolPickerDialog(QList<ComposerTool> tools, QWidget* parent)
    : framework::CommonAlertDialog(new QWidget, {}, nullptr, parent), _tools(std::move(tools)) {
    for (qsizetype i = 0; i < _tools.size(); ++i) _indexOf.insert(_tools[i].toolId, i);
    setObjectName(QStringLiteral("solution-tool-picker"));
    setWindowTitle(QStringLiteral("从工具库添加"));
    const auto& tokens = framework::AppTheme::tokens();
    QWidget* body = content();
    body->setFixedSize(940, 600);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("从工具库添加"), body);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    title->setFont(bold);
    header->addWidget(title, 1);
    auto* close = new QToolButton(body);
    close->setObjectName(QStringLiteral("solution-tool-picker-close"));
    close->setIcon(framework::kitIcon(QStringLiteral("close"), tokens.scheme.onSurface, 20));
    close->setAccessibleName(QStringLiteral("关闭"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { pop(); });
    header->addWidget(close);
    column->addLayout(header);

    _search = solutionSearchField(QStringLiteral("solution-tool-picker-search"),
                                  QStringLiteral("搜索工具名称 / 编号 / 描述"), body);
    _search->setAccessibleName(QStringLiteral("搜索工具名称 / 编号 / 描述"));
    connect(_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { setQuery(text); });
    column->addWidget(_search);

    _empty = new QLabel(QStringLiteral("没有可用的工具"), body);
    _empty->setAlignment(Qt::AlignCenter);
    column->addWidget(_empty, 1);
    framework::KeyedCards::Functions functions;
    functions.create = [this](int kind, QWidget* parent) -> QWidget* {
        if (kind == kToolKind)
            return new ToolRow([this](const QString& id) { toggle(id); }, parent);
        auto* heading = new QLabel(parent);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        heading->setContentsMargins(4, 10, 4, 4);
        return heading;
    };
    functions.bind = [this](QWidget* card, const framework::KeyedCards::Entry& entry) {
        if (entry.kind == kToolKind) {
            const ComposerTool& tool = _tools[entry.source];
            static_cast<ToolRow*>(card)->bind(tool, _selected.contains(tool.toolId));
        } else {
            static_cast<QLabel*>(card)->setText(
                composerDimensionText(kDimensions[std::size_t(entry.source)]));
        }
    };
    functions.estimate = [](const framework::KeyedCards::Entry& entry, int) {
        return entry.kind == kToolKind ? 36 : 34;
    };
    _cards = new framework::KeyedCards(std::move(functions), this);
    _list = new framework::VirtualListView(body);
    _list->setObjectName(QStringLiteral("solution-tool-picker-list"));
    _list->setDelegate(_cards);
    _list->setModel(_cards);
    column->addWidget(_list, 1);

    auto* footer = new QHBoxLayout;
    _count = new QLabel(body);
    _count->setObjectName(QStringLiteral("solution-tool-picker-count"));
    footer->addWidget(_count, 1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), body);
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] { pop(); });
    footer->addWidget(cancel);
    _add = new QPushButton(body);
    _add->setObjectName(QStringLiteral("solution-tool-picker-add"));
    _add->setDefault(true);
    connect(_add, &QPushButton::clicked, this, [this] { pop(QVariant::fromValue(picked())); });
    footer->addWidget(_add);
    column->addLayout(footer);

    setDismissible(true);
    setBarrierDismissible(true);
    _search->setFocus(Qt::OtherFocusReason);
    rebuild();
}

ToolPickerDialog::~ToolPickerDialog() {
    // The list reads the model while it goes.
    delete _list;
}

void ToolPickerDialog::setQuery(const QString& query) {
    _query = query;
    rebuild();
}

void ToolPickerDialog::toggle(const QString& toolId) {
    if (!_selected.remove(toolId)) _selected.insert(toolId);
    const QString key = QStringLiteral("tool:") + toolId;
    const auto& entries = _cards->entries();
    for (int row = 0; row < entries.size(); ++row)
        if (entries[row].key == key) _cards->touch(row);
    updateFooter();
}

QList<ComposerTool> ToolPickerDialog::picked() const {
    QList<ComposerTool> out;
    for (const ComposerTool& tool : _tools)
        if (_selected.contains(tool.toolId)) out.append(tool);
    return out;
}

void ToolPickerDialog::rebuild() {
    QList<framework::KeyedCards::Entry> entries;
    for (const auto& [dimension, members] : groupComposerTools(_tools, _query)) {
        entries.append({QStringLiteral("dimension:%1").arg(int(dimension)), 0, kHeadingKind,
                        qsizetype(dimension)});
        for (const ComposerTool& tool : members) {
            entries.append({QStringLiteral("tool:") + tool.toolId,
                            _selected.contains(tool.toolId) ? 1u : 0u, kToolKind,
                            _indexOf.value(tool.toolId)});
        }
    }
    _cards->setEntries(std::move(entries));
    const bool empty = _cards->entries().isEmpty();
    _empty->setVisible(empty);
    _list->setVisible(!empty);
    updateFooter();
}

void ToolPickerDialog::updateFooter() {
    const qsizetype n = picked().size();
    _count->setText(QStringLiteral("已选择 %1 项").arg(n));
    _add->setText(QStringLiteral("添加（%1）").arg(n));
    _add->setEnabled(n > 0);
}

QCoro::Task<std::optional<QList<ComposerTool>>> ToolPickerDialog::show(QWidget* context,
                                                                       QList<ComposerTool> tools) {
    QPointer<ToolPickerDialog> dialog =
        new ToolPickerDialog(std::move(tools), context ? context->window() : nullptr);
    dialog->setModal(true);
    auto result = std::make_shared<std::optional<QList<ComposerTool>>>();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, result] {
        const QVariant value = dialog->popResult();
        if (value.canConvert<QList<ComposerTool>>()) *result = value.value<QList<ComposerTool>>();
    });
    framework::endWith(context, dialog, [dialog] { dialog->pop(); });
    dialog->open();
    if (co_await framework::signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
    co_return *result;
}

}  // namespace solution
