#include "velmora/widgets/debug/resource_observability_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/research_theme.h"
#include "velmora/stores/resource_observability_store.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/debug/shared/debug_shared_widgets.h"

namespace velmora {

namespace {

const QColor kObservedSuccess(0x4C, 0xAF, 0x50);
const QColor kObservedFailure(0xF4, 0x43, 0x36);
constexpr int kListedCalls = 20;

QLabel* observedLabel(const QString& text, int pixels, const QColor& color, QWidget* parent,
                      QFont::Weight weight = QFont::Normal) {
    auto* line = new QLabel(text, parent);
    line->setTextFormat(Qt::PlainText);
    QFont font = line->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    line->setFont(font);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
    return line;
}

QFrame* observedCard(const framework::ColorScheme& scheme, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setStyleSheet(
        QStringLiteral(".QFrame { background: %1; border: 1px solid %2;"
                       " border-radius: 8px; }")
            .arg(cssColor(scheme.surfaceContainerLow), cssColor(scheme.outlineVariant)));
    return card;
}

QWidget* statChip(const QString& value, const QString& caption, const QColor& color,
                  const framework::ColorScheme& scheme, QWidget* parent) {
    auto* chip = new QWidget(parent);
    auto* column = new QVBoxLayout(chip);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(observedLabel(value, 16, color, chip, QFont::Bold));
    column->addWidget(observedLabel(caption, 11, scheme.onSurfaceVariant, chip));
    return chip;
}

QWidget* dimensionCard(const QString& title, const QList<QPair<QString, qint64>>& entries,
                       const framework::ColorScheme& scheme, QWidget* parent) {
    QFrame* card = observedCard(scheme, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    column->addWidget(observedLabel(title, 12, scheme.onSurfaceVariant, card, QFont::Medium));
    auto* chips = new QWidget(card);
    auto* flow = new framework::FlowLayout(8, 4, chips);
    for (const auto& [key, count] : entries) {
        auto* chip = observedLabel(key + QStringLiteral(": ") + QString::number(count), 11,
                                   scheme.onSurface, chips);
        chip->setStyleSheet(chip->styleSheet() +
                            QStringLiteral(" background: %1; border-radius: 6px; padding: 2px 6px;")
                                .arg(cssColor(scheme.surfaceContainerHighest)));
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    return card;
}

template <typename Key>
QList<QPair<QString, qint64>> namedCounts(const QMap<Key, qint64>& counts,
                                          QString (*name)(const Key&)) {
    QList<QPair<QString, qint64>> entries;
    for (auto it = counts.begin(); it != counts.end(); ++it) entries.append({name(it.key()), *it});
    return entries;
}

QString typeKey(const models::ResourceType& type) { return models::resourceTypeName(type); }
QString textKey(const QString& text) { return text; }

// A row of a node in the tree; a press toggles it when it has children.
class TreeNodeRow : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap && event->button() == Qt::LeftButton && rect().contains(event->pos())) onTap();
        QFrame::mouseReleaseEvent(event);
    }
};

QString callLine(const ResourceCallRecord& record) {
    QString line = models::resourceTypeName(record.type) + u' ' + record.resourceId;
    line += QStringLiteral(" · ") + record.sessionId;
    if (record.murnId) line += QStringLiteral(" · ") + *record.murnId;
    if (record.agentId) line += QStringLiteral(" · ") + *record.agentId;
    line += record.succeeded ? QStringLiteral(" · 成功") : QStringLiteral(" · 失败");
    if (record.duration) {
        line += QStringLiteral(" · %1ms").arg(
            std::chrono::duration_cast<std::chrono::milliseconds>(*record.duration).count());
    }
    return line;
}

}  // namespace

ResourceObservabilityView::ResourceObservabilityView(const framework::ThemeTokens& theme,
                                                     ResourceObservabilityStore& store,
                                                     QWidget* parent)
    : QWidget(parent), _theme(theme), _store(&store) {
    const framework::ColorScheme& scheme = _theme.scheme;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 4);
    row->addWidget(
        observedLabel(QStringLiteral("调用记录"), 16, scheme.onSurface, header, QFont::Medium));
    row->addStretch();
    const auto segment = [&](const QString& text, const QString& icon, bool tree) {
        auto* button = new QToolButton(header);
        button->setText(text);
        button->setIcon(framework::kitIcon(icon, scheme.onSurface, 16));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        QFont font = button->font();
        font.setPointSize(12);
        button->setFont(font);
        // Its own border would hide the theme's focus ring: the ring's wider border takes a
        // pixel of the padding, so that focusing it moves nothing.
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px;"
                           " padding: 4px 10px; } QToolButton:checked { background: %2; }"
                           " QToolButton:focus { %3 padding: 3px 9px; }")
                .arg(cssColor(scheme.outline), cssColor(scheme.secondaryContainer),
                     framework::focusRingBorder(_theme)));
        connect(button, &QToolButton::clicked, this, [this, tree] { setTreeMode(tree); });
        row->addWidget(button);
        return button;
    };
    _treeSegment = segment(QStringLiteral("树形"), QStringLiteral("account_tree"), true);
    _listSegment = segment(QStringLiteral("列表"), QStringLiteral("list"), false);
    column->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _content = new QWidget(scroll);
    new QVBoxLayout(_content);
    scroll->setWidget(_content);
    column->addWidget(scroll, 1);

    connect(&store, &ResourceObservabilityStore::changed, this,
            &ResourceObservabilityView::rebuild);
    rebuild();
}

void ResourceObservabilityView::setTreeMode(bool tree) {
    _treeMode = tree;
    rebuild();
}

void ResourceObservabilityView::toggleNode(const QString& id) {
    if (!_expanded.remove(id)) _expanded.insert(id);
    rebuild();
}

void ResourceObservabilityView::rebuild() {
    _treeSegment->setChecked(_treeMode);
    _listSegment->setChecked(!_treeMode);
    auto* column = static_cast<QVBoxLayout*>(_content->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        // Later: the pressed row may be among them.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (!_store) return;
    const framework::ColorScheme& scheme = _theme.scheme;
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    QFrame* stats = observedCard(scheme, _content);
    auto* flow = new framework::FlowLayout(16, 8, stats);
    flow->setContentsMargins(16, 16, 16, 16);
    flow->addWidget(statChip(QString::number(_store->totalCalls()), QStringLiteral("总调用"),
                             scheme.primary, scheme, stats));
    flow->addWidget(statChip(QString::number(_store->succeededCalls()), QStringLiteral("成功"),
                             kObservedSuccess, scheme, stats));
    flow->addWidget(statChip(QString::number(_store->failedCalls()), QStringLiteral("失败"),
                             kObservedFailure, scheme, stats));
    if (const auto average = _store->averageDuration()) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*average).count();
        flow->addWidget(statChip(QString::number(ms) + QStringLiteral("ms"),
                                 QStringLiteral("平均耗时"), scheme.primary, scheme, stats));
    }
    column->addWidget(stats);

    using Dimension = ResourceObservabilityStore::Dimension;
    const QList<QPair<QString, QList<QPair<QString, qint64>>>> dimensions = {
        {QStringLiteral("按类型"), namedCounts(_store->statsByType(), &typeKey)},
        {QStringLiteral("按会话"),
         namedCounts(_store->dimensionCounts(Dimension::session), &textKey)},
        {QStringLiteral("按 Murn"),
         namedCounts(_store->dimensionCounts(Dimension::murn), &textKey)},
        {QStringLiteral("按 Agent"),
         namedCounts(_store->dimensionCounts(Dimension::agent), &textKey)},
    };
    for (const auto& [title, entries] : dimensions) {
        if (!entries.isEmpty()) column->addWidget(dimensionCard(title, entries, scheme, _content));
    }
    column->addSpacing(8);
    if (_treeMode) {
        buildTreeSection(column);
    } else {
        buildListSection(column);
    }
    column->addStretch();
}

void ResourceObservabilityView::buildListSection(QVBoxLayout* column) {
    const QList<ResourceCallRecord> calls = _store->callHistory();
    if (calls.isEmpty()) {
        column->addWidget(buildDebugEmptyState(_theme, QStringLiteral("暂无调用记录"), _content));
        return;
    }
    column->addWidget(observedLabel(QStringLiteral("最近 20 条调用记录"), 14,
                                    _theme.scheme.onSurfaceVariant, _content, QFont::Medium));
    for (const ResourceCallRecord& record :
         calls.first(std::min<qsizetype>(kListedCalls, calls.size()))) {
        column->addWidget(
            observedLabel(callLine(record), 12,
                          record.succeeded ? _theme.scheme.onSurface : kObservedFailure, _content));
    }
}

void ResourceObservabilityView::buildTreeSection(QVBoxLayout* column) {
    const QList<ResourceCallNode> roots = _store->buildCausalTree();
    if (roots.isEmpty()) {
        column->addWidget(buildDebugEmptyState(_theme, QStringLiteral("暂无调用记录"), _content));
        return;
    }
    column->addWidget(observedLabel(QStringLiteral("调用因果树"), 14,
                                    _theme.scheme.onSurfaceVariant, _content, QFont::Medium));
    for (const ResourceCallNode& root : roots) buildTreeNode(column, root, 0);
}

void ResourceObservabilityView::buildTreeNode(QVBoxLayout* column, const ResourceCallNode& node,
                                              int depth) {
    const framework::ColorScheme& scheme = _theme.scheme;
    // Every depth sits 16 further in from its card and 8 from its group: 24 per level.
    auto* holder = new QWidget(_content);
    auto* inset = new QVBoxLayout(holder);
    inset->setContentsMargins(24 * depth, 0, 0, 4);
    auto* card = new TreeNodeRow(holder);
    card->setObjectName(node.key);
    card->setStyleSheet(QStringLiteral(".QFrame { background: %1; border-radius: 8px; }")
                            .arg(cssColor(scheme.surfaceContainerLow)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 6, 12, 6);
    auto* glyph = new QLabel(card);
    glyph->setPixmap(
        framework::kitIcon(depth == 0 ? QStringLiteral("folder_open") : QStringLiteral("person"),
                           scheme.primary, 18)
            .pixmap(18, 18));
    row->addWidget(glyph);
    row->addWidget(observedLabel(node.label, 12, scheme.onSurface, card), 1);
    const bool expanded = _expanded.contains(node.key);
    if (!node.children.isEmpty()) {
        auto* chevron = new QLabel(card);
        chevron->setObjectName(QStringLiteral("chevron"));
        chevron->setPixmap(framework::kitIcon(expanded ? QStringLiteral("expand_more")
                                                       : QStringLiteral("chevron_right"),
                                              scheme.onSurfaceVariant, 18)
                               .pixmap(18, 18));
        row->addWidget(chevron);
        card->setCursor(Qt::PointingHandCursor);
        card->onTap = [this, id = node.key] { toggleNode(id); };
    }
    inset->addWidget(card);
    column->addWidget(holder);
    if (!expanded) return;
    for (const ResourceCallNode& child : node.children) buildTreeNode(column, child, depth + 1);
}

}  // namespace velmora
