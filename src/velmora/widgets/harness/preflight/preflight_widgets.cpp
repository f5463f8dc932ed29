#include "velmora/widgets/harness/preflight/preflight_widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "framework/constants/code_labels.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/stores/language_type.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"

namespace velmora {

namespace {

const QColor kPreflightGreen(0xFF2E7D32u);
const QColor kPreflightBlue(0xFF1E88E5u);
const QColor kPreflightOrange(0xFFEF6C00u);
const QColor kPreflightPurple(0xFF8E24AAu);

QColor preflightTint(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

const framework::ColorScheme& scheme() { return framework::AppTheme::tokens().scheme; }

// The action's glyph in a circle, 18 px.
class PreflightActionIcon : public QWidget {
public:
    PreflightActionIcon(PreflightAction action, QWidget* parent)
        : QWidget(parent), _action(action) {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = preflightActionColour(_action);
        p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF circle(1.5, 1.5, 15, 15);
        p.drawEllipse(circle);
        const QPointF c = circle.center();
        switch (_action) {
            case PreflightAction::willInstall:
                p.drawPolyline(QPolygonF(
                    {c + QPointF(-3.5, 0), c + QPointF(-1, 2.8), c + QPointF(3.8, -2.6)}));
                break;
            case PreflightAction::skipped:
                p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
                p.drawLine(c + QPointF(3, -3), c + QPointF(-3, 3));
                break;
            case PreflightAction::disabled:
                p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
                break;
            case PreflightAction::newInstall:
                p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
                p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
                break;
            case PreflightAction::upgrade:
                p.drawLine(c + QPointF(0, 3.8), c + QPointF(0, -3.8));
                p.drawPolyline(
                    QPolygonF({c + QPointF(-3, -0.8), c + QPointF(0, -3.8), c + QPointF(3, -0.8)}));
                break;
            case PreflightAction::noChange:
                break;
        }
    }

private:
    PreflightAction _action;
};

QLabel* tintedChip(const QString& text, const QColor& colour, QWidget* parent) {
    auto* chip = new QLabel(text, parent);
    chip->setTextFormat(Qt::PlainText);
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                                       "border-radius: 6px; padding: 1px 6px; font-size: 12px; "
                                       "font-weight: 600; }")
                            .arg(colour.name(), preflightTint(colour, 0.12).name(QColor::HexArgb),
                                 preflightTint(colour, 0.4).name(QColor::HexArgb)));
    return chip;
}

// A small grey label 54 wide, then the chips wrapped 4 apart.
QWidget* detailRow(const QString& label, const QList<std::pair<QString, QColor>>& chips,
                   QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel* name = harnessLabel(label, row, scheme().outline);
    name->setFixedWidth(54);
    layout->addWidget(name, 0, Qt::AlignTop);
    auto* holder = new QWidget(row);
    auto* flow = new framework::FlowLayout(4, 4, holder);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const auto& [text, colour] : chips) flow->addWidget(tintedChip(text, colour, holder));
    layout->addWidget(holder, 1);
    return row;
}

QWidget* skipDetailPanel(const PreflightPackageItem& item, const QString& platform,
                         QWidget* parent) {
    const QColor error = scheme().error;
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("preflightSkipDetail"));
    panel->setStyleSheet(
        QStringLiteral("QFrame#preflightSkipDetail { background: %1; border: 1px "
                       "solid %2; border-radius: 8px; }")
            .arg(preflightTint(scheme().errorContainer, 0.15).name(QColor::HexArgb),
                 preflightTint(error, 0.2).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    auto addTitle = [&](const QString& text) {
        QLabel* title = harnessLabel(text, panel);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        column->addWidget(title);
    };
    if (item.skipReason == QStringLiteral("platform_mismatch")) {
        addTitle(QStringLiteral("跳过原因：平台不匹配"));
        QList<std::pair<QString, QColor>> allowed;
        for (const QString& p : item.allowedPlatforms) allowed.append({p, kPreflightBlue});
        if (allowed.isEmpty()) allowed.append({QStringLiteral("无限制"), scheme().outline});
        column->addWidget(detailRow(QStringLiteral("允许平台"), allowed, panel));
        column->addWidget(detailRow(QStringLiteral("当前平台"), {{platform, error}}, panel));
        column->addWidget(
            harnessWrappedLabel(QStringLiteral("修复建议：若该包在 ") + platform +
                                    QStringLiteral(" 上适用，在「适用平台」中勾选 ") + platform +
                                    QStringLiteral("；若确实仅限其他平台，无需修改。"),
                                panel, scheme().outline));
        return panel;
    }
    addTitle(QStringLiteral("跳过原因：能力不满足"));
    QList<std::pair<QString, QColor>> required;
    for (const QString& c : item.requiredCapabilities)
        required.append({c, item.missingCapabilities.contains(c) ? error : kPreflightGreen});
    column->addWidget(detailRow(QStringLiteral("该包需要"), required, panel));
    QList<std::pair<QString, QColor>> owned;
    for (const QString& c : platformCapabilities(platform)) owned.append({c, kPreflightGreen});
    column->addWidget(detailRow(QStringLiteral("平台拥有"), owned, panel));
    QList<std::pair<QString, QColor>> missing;
    for (const QString& c : item.missingCapabilities) missing.append({c, error});
    column->addWidget(detailRow(QStringLiteral("缺少"), missing, panel));
    column->addWidget(harnessWrappedLabel(
        QStringLiteral("修复建议：若该包不依赖 ") + item.missingCapabilities.join(u'/') +
            QStringLiteral(" 能力，取消勾选对应能力；若确实依赖，在「适用平台」中排除 ") +
            platform + QStringLiteral("。"),
        panel, scheme().outline));
    return panel;
}

QWidget* banner(const QString& icon, const QColor& colour, const QString& text, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("preflightBanner"));
    box->setStyleSheet(
        QStringLiteral("QFrame#preflightBanner { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; }")
            .arg(preflightTint(colour, 0.08).name(QColor::HexArgb),
                 preflightTint(colour, 0.25).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(framework::kitIconPixmap(icon, colour, 16, box->devicePixelRatioF()));
    row->addWidget(glyph, 0, Qt::AlignTop);
    QLabel* label = harnessWrappedLabel(text, box);
    label->setObjectName(QStringLiteral("preflightBannerText"));
    row->addWidget(label, 1);
    return box;
}

QString modeLabel(const PreflightDialogState& state, PreflightMode mode) {
    switch (mode) {
        case PreflightMode::quick:
            return QStringLiteral("快速模式");
        case PreflightMode::accurate:
            return QStringLiteral("精确模式");
        case PreflightMode::delta:
            break;
    }
    const auto& baseline = state.selectedBaseline();
    return QStringLiteral("增量对比 (vs v") +
           (baseline ? baseline->manifestVersion.value_or(QString()) : QString()) +
           QStringLiteral(")");
}

}  // namespace

QColor preflightActionColour(PreflightAction action) {
    switch (action) {
        case PreflightAction::willInstall:
            return kPreflightGreen;
        case PreflightAction::skipped:
            return scheme().error;
        case PreflightAction::newInstall:
            return kPreflightBlue;
        case PreflightAction::upgrade:
            return kPreflightOrange;
        case PreflightAction::disabled:
        case PreflightAction::noChange:
            break;
    }
    return scheme().outline;
}

QString preflightSkipReasonText(const PreflightPackageItem& item) {
    if (item.skipReason == QStringLiteral("platform_mismatch"))
        return QStringLiteral("仅限 ") + item.allowedPlatforms.join(u'/');
    if (item.missingCapabilities.isEmpty()) return QStringLiteral("能力不足");
    return QStringLiteral("缺少 ") + item.missingCapabilities.join(QStringLiteral(", "));
}

QString preflightPlatformSummary(const QString& platform, const PreflightPlatformResult& r) {
    const QString label = preflightPlatformLabel(platform) + QStringLiteral("  ");
    if (r.newInstallCount() + r.upgradeCount() + r.noChangeCount() == 0) {
        return label + QString::number(r.installCount()) + QStringLiteral(" 安装 · ") +
               QString::number(r.skippedCount()) + QStringLiteral(" 跳过");
    }
    return label + QString::number(r.newInstallCount()) + QStringLiteral(" 新增 · ") +
           QString::number(r.upgradeCount()) + QStringLiteral(" 升级 · ") +
           QString::number(r.noChangeCount()) + QStringLiteral(" 无变化 · ") +
           QString::number(r.skippedCount()) + QStringLiteral(" 跳过");
}

QString preflightSummaryText(const PreflightResult& result) {
    if (result.mode == PreflightMode::delta) {
        QStringList parts;
        const std::pair<const char*, int> totals[] = {{"新增 ", result.totalNewInstall()},
                                                      {"升级 ", result.totalUpgrade()},
                                                      {"无变化 ", result.totalNoChange()},
                                                      {"跳过 ", result.totalSkipped()}};
        for (const auto& [label, total] : totals) {
            if (total > 0)
                parts << QString::fromUtf8(label) + QString::number(total) + QStringLiteral(" 个");
        }
        if (parts.isEmpty()) return QStringLiteral("无包变化。");
        return parts.join(QStringLiteral("，")) + QStringLiteral("。");
    }
    if (result.totalSkipped() > 0) {
        QString text =
            QString::number(result.totalSkipped()) + QStringLiteral(" 个包（跨所有平台）被跳过");
        if (result.totalFixable() >= 1) {
            return text + QStringLiteral("，其中 ") + QString::number(result.totalFixable()) +
                   QStringLiteral(" 个可点击「修复」就地修改配置。");
        }
        return text + QStringLiteral("。");
    }
    return QStringLiteral("所有平台的包均可正常安装，配置无问题。");
}

QList<std::pair<QString, PreflightFilter>> preflightFilterPills(const PreflightResult& result) {
    int counts[6] = {};  // per PreflightAction
    for (const auto& [platform, platformResult] : result.platforms) {
        for (const PreflightPackageItem& item : platformResult.items) ++counts[int(item.action)];
    }
    auto count = [&](PreflightAction a) { return QString::number(counts[int(a)]); };
    using A = PreflightAction;
    if (result.mode == PreflightMode::delta) {
        const int all = counts[int(A::newInstall)] + counts[int(A::upgrade)] +
                        counts[int(A::noChange)] + counts[int(A::skipped)] +
                        counts[int(A::disabled)];
        return {{QStringLiteral("全部 ") + QString::number(all), PreflightFilter::all},
                {QStringLiteral("新增 ") + count(A::newInstall), PreflightFilter::newInstall},
                {QStringLiteral("升级 ") + count(A::upgrade), PreflightFilter::upgrade},
                {QStringLiteral("无变化 ") + count(A::noChange), PreflightFilter::noChange},
                {QStringLiteral("被跳过 ") + count(A::skipped), PreflightFilter::skipped},
                {QStringLiteral("已禁用 ") + count(A::disabled), PreflightFilter::disabled}};
    }
    const int all =
        counts[int(A::skipped)] + counts[int(A::willInstall)] + counts[int(A::disabled)];
    return {{QStringLiteral("全部 ") + QString::number(all), PreflightFilter::all},
            {QStringLiteral("会安装 ") + count(A::willInstall), PreflightFilter::willInstall},
            {QStringLiteral("被跳过 ") + count(A::skipped), PreflightFilter::skipped},
            {QStringLiteral("已禁用 ") + count(A::disabled), PreflightFilter::disabled}};
}

PreflightPill::PreflightPill(const QString& text, const QColor& colour, QWidget* parent)
    : QWidget(parent), _text(text), _colour(colour) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
}

void PreflightPill::setSelected(bool selected) {
    if (selected == _selected) return;
    _selected = selected;
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(120);
    fade->setStartValue(_selection);
    fade->setEndValue(selected ? 1.0 : 0.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _selection = value.toDouble();
        update();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QSize PreflightPill::sizeHint() const {
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    return {QFontMetrics(bold).horizontalAdvance(_text) + 24, 28};
}

void PreflightPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = preflightTint(_colour, 0.12 * _selection);
    QColor border = _selection > 0.5 ? _colour : preflightTint(scheme().outline, 0.4);
    p.setBrush(fill);
    p.setPen(QPen(border, hasFocus() ? 2 : 1));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    QFont f = font();
    if (_selected) f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(_selected ? _colour : framework::AppTheme::tokens().textColor);
    p.drawText(rect(), Qt::AlignCenter, _text);
}

void PreflightPill::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void PreflightPill::keyPressEvent(QKeyEvent* event) {
    if (framework::isActivationKey(*event)) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

PreflightPackageRow::PreflightPackageRow(QWidget* parent) : QWidget(parent) {
    new QVBoxLayout(this);
    layout()->setContentsMargins(8, 6, 8, 6);
}

void PreflightPackageRow::bind(const QString& platform, const PreflightPackageItem& item,
                               bool expanded, Actions actions) {
    _platform = platform;
    _item = item;
    _expanded = expanded;
    _actions = std::move(actions);
    rebuild();
}

void PreflightPackageRow::rebuild() {
    QLayout* column = layout();
    while (QLayoutItem* child = column->takeAt(0)) {
        if (QWidget* w = child->widget()) {
            w->hide();
            w->deleteLater();
        }
        if (QLayout* l = child->layout()) delete l;
        delete child;
    }
    const bool skipped = _item.action == PreflightAction::skipped;
    setFocusPolicy(skipped ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(skipped ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setObjectName(QStringLiteral("preflightRow|") + preflightRowKey(_platform, _item));
    const QColor error = scheme().error;

    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new PreflightActionIcon(_item.action, line), 0, Qt::AlignTop);
    auto* block = new QVBoxLayout;
    block->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    const bool plugin = _item.type == u"plugin";
    first->addWidget(tintedChip(plugin ? QStringLiteral("P") : QStringLiteral("S"),
                                plugin ? kPreflightBlue : kPreflightPurple, line));
    QLabel* id = harnessLabel({}, line, skipped ? error : QColor());
    QFont semi = id->font();
    semi.setWeight(QFont::DemiBold);
    id->setFont(semi);
    id->setText(id->fontMetrics().elidedText(_item.id, Qt::ElideRight, 260));
    id->setToolTip(_item.id);
    id->setObjectName(QStringLiteral("preflightRowId"));
    // A style sheet, as the dialog's own sheet overrides a label's palette.
    if (skipped) id->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(error.name()));
    first->addWidget(id, 1);
    block->addLayout(first);
    if (_item.version) {
        QString text;
        if (_item.action == PreflightAction::upgrade && _item.baselineVersion) {
            text = QStringLiteral(
                       "<span style='color:%1'>v%2</span><span style='color:%3'> → "
                       "</span><b style='color:%3'>v%4</b>")
                       .arg(scheme().outline.name(), _item.baselineVersion->toHtmlEscaped(),
                            kPreflightOrange.name(), _item.version->toHtmlEscaped());
        }
        QLabel* version = text.isEmpty() ? harnessLabel(QStringLiteral("v") + *_item.version, line,
                                                        scheme().outline)
                                         : new QLabel(text, line);
        if (!text.isEmpty()) version->setTextFormat(Qt::RichText);
        version->setObjectName(QStringLiteral("preflightRowVersion"));
        block->addWidget(version);
    }
    row->addLayout(block, 1);
    if (skipped) {
        QLabel* reason = harnessLabel({}, line, error);
        reason->setObjectName(QStringLiteral("preflightSkipReason"));
        const QString reasonText = preflightSkipReasonText(_item);
        reason->setText(reason->fontMetrics().elidedText(reasonText, Qt::ElideRight, 96));
        reason->setToolTip(reasonText);
        reason->setMaximumWidth(110);
        reason->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border-radius: 6px; "
                           "padding: 1px 6px; }")
                .arg(preflightTint(scheme().errorContainer, 0.6).name(QColor::HexArgb)));
        row->addWidget(reason, 0, Qt::AlignVCenter);
        if (_item.sourcePackage) {
            auto* fix = new QPushButton(QStringLiteral("修复"), line);
            fix->setObjectName(QStringLiteral("preflightFix"));
            fix->setProperty("kitButton", "text");
            connect(fix, &QPushButton::clicked, this, [this] {
                if (_actions.fix) _actions.fix(_item);
            });
            row->addWidget(fix, 0, Qt::AlignVCenter);
        }
        auto* chevron = new QLabel(line);
        chevron->setPixmap(framework::kitIconPixmap(
            _expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
            scheme().outline, 16, devicePixelRatioF()));
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }
    column->addWidget(line);
    if (skipped && _expanded) {
        auto* indent = new QWidget(this);
        auto* indentRow = new QHBoxLayout(indent);
        indentRow->setContentsMargins(28, 4, 0, 2);
        indentRow->addWidget(skipDetailPanel(_item, _platform, indent));
        column->addWidget(indent);
    }
}

void PreflightPackageRow::mouseReleaseEvent(QMouseEvent* event) {
    if (_item.action == PreflightAction::skipped && event->button() == Qt::LeftButton &&
        _actions.toggle)
        _actions.toggle(preflightRowKey(_platform, _item));
}

void PreflightPackageRow::keyPressEvent(QKeyEvent* event) {
    if (framework::isActivationKey(*event) && _item.action == PreflightAction::skipped &&
        _actions.toggle) {
        _actions.toggle(preflightRowKey(_platform, _item));
        return;
    }
    QWidget::keyPressEvent(event);
}

PreflightRowModel::PreflightRowModel(QObject* parent) : QAbstractListModel(parent) {}

void PreflightRowModel::setRows(const QString& platform, QList<PreflightPackageItem> items,
                                const PreflightDialogState& state) {
    QList<bool> expanded;
    for (const PreflightPackageItem& item : items)
        expanded.append(state.isExpanded(preflightRowKey(platform, item)));
    const bool sameRows =
        platform == _platform && items.size() == _items.size() &&
        std::equal(items.cbegin(), items.cend(), _items.cbegin(),
                   [&](const PreflightPackageItem& a, const PreflightPackageItem& b) {
                       return preflightRowKey(platform, a) == preflightRowKey(platform, b) &&
                              a.action == b.action && a.sourcePackage == b.sourcePackage;
                   });
    if (sameRows) {
        // Only a fold changed: the rows that folded are shown again, the others stay.
        for (int row = 0; row < expanded.size(); ++row) {
            if (expanded[row] == _expanded[row]) continue;
            _expanded[row] = expanded[row];
            Q_EMIT dataChanged(index(row), index(row));
        }
        return;
    }
    beginResetModel();
    _platform = platform;
    _items = std::move(items);
    _expanded = std::move(expanded);
    endResetModel();
}

int PreflightRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant PreflightRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _items.size()) return {};
    switch (role) {
        case framework::VirtualListView::KeyRole:
            return preflightRowKey(_platform, _items[index.row()]);
        case framework::VirtualListView::RevisionRole:
            return _expanded[index.row()] ? 1 : 0;
        case framework::VirtualListView::KindRole:
            return 0;
        default:
            return {};
    }
}

class PreflightResultView::RowDelegate : public framework::VirtualListDelegate {
public:
    explicit RowDelegate(PreflightDialogState* state) : _state(state) {}
    QWidget* createWidget(int, QWidget* parent) override { return new PreflightPackageRow(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        const auto* model = static_cast<const PreflightRowModel*>(index.model());
        PreflightPackageRow::Actions actions;
        actions.toggle = [state = _state](const QString& key) { state->toggleExpanded(key); };
        actions.fix = [state = _state](const PreflightPackageItem& item) { state->fix(item); };
        static_cast<PreflightPackageRow*>(widget)->bind(
            model->platform(), model->itemAt(index.row()), model->expandedAt(index.row()), actions);
    }
    void releaseWidget(QWidget*, QVariantHash&) override {}
    int estimateHeight(const QModelIndex& index, int) const override {
        const auto* model = static_cast<const PreflightRowModel*>(index.model());
        return model->expandedAt(index.row()) ? 190 : 48;
    }

private:
    PreflightDialogState* _state;
};

PreflightResultView::PreflightResultView(PreflightDialogState* state, std::function<void()> close,
                                         QWidget* parent)
    : QWidget(parent),
      _state(state),
      _close(std::move(close)),
      _delegate(std::make_unique<RowDelegate>(state)) {
    setObjectName(QStringLiteral("preflightResult"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    _summaries = new QWidget(this);
    (new framework::FlowLayout(8, 8, _summaries))
        ->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(_summaries);
    _filters = new QWidget(this);
    (new framework::FlowLayout(6, 6, _filters))->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(_filters);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(scheme().outlineVariant.name()));
    column->addWidget(divider);
    _body = new QWidget(this);
    auto* bodyRow = new QHBoxLayout(_body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    column->addWidget(_body, 1);
    _banner = new QWidget(this);
    auto* bannerLayout = new QVBoxLayout(_banner);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_banner);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("preflightResultClose"));
    closeButton->setProperty("kitButton", "text");
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (_close) _close();
    });
    actions->addWidget(closeButton);
    auto* rerun =
        new QPushButton(framework::kitIcon(QStringLiteral("refresh"), scheme().primary, 16),
                        QStringLiteral("重新预检"), this);
    rerun->setObjectName(QStringLiteral("preflightRerun"));
    rerun->setProperty("kitButton", "outlined");
    connect(rerun, &QPushButton::clicked, this, [this] { _state->runPreflight(); });
    actions->addWidget(rerun);
    column->addLayout(actions);
    refresh();
}

PreflightResultView::~PreflightResultView() {
    // The lists hand their widgets back through the delegate while they are destroyed.
    for (framework::VirtualListView* list : std::as_const(_lists)) delete list;
}

QWidget* PreflightResultView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(header);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("checklist"), scheme().primary, 22,
                                             devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = harnessLabel(QStringLiteral("预检结果"), header);
    QFont big = title->font();
    big.setPixelSize(18);
    big.setWeight(QFont::Bold);
    title->setFont(big);
    titles->addWidget(title);
    _context = harnessLabel({}, header, scheme().outline);
    _context->setObjectName(QStringLiteral("preflightResultContext"));
    titles->addWidget(_context);
    row->addLayout(titles, 1);
    auto* back = new QPushButton(framework::kitIcon(QStringLiteral("tune"), scheme().primary, 16),
                                 QStringLiteral("重新配置"), header);
    back->setObjectName(QStringLiteral("preflightBackToConfig"));
    back->setProperty("kitButton", "text");
    connect(back, &QPushButton::clicked, this, [this] { _state->backToConfig(); });
    row->addWidget(back, 0, Qt::AlignTop);
    auto* close = new QToolButton(header);
    close->setIcon(framework::kitIcon(QStringLiteral("close"), scheme().onSurfaceVariant, 20));
    close->setToolTip(QStringLiteral("关闭"));
    close->setAccessibleName(QStringLiteral("关闭"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] {
        if (_close) _close();
    });
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* PreflightResultView::buildColumn(int index, const QString& platform, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(index == 0 ? 0 : 8, 0, index == 0 ? 8 : 0, 0);
    QLabel* empty = harnessLabel(QStringLiteral("无匹配项"), holder, scheme().outline);
    empty->setObjectName(QStringLiteral("preflightEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    column->addWidget(empty, 1);
    auto* model = new PreflightRowModel(this);
    auto* list = new framework::VirtualListView(holder);
    list->setObjectName(QStringLiteral("preflightList|") + platform);
    list->setDelegate(_delegate.get());
    list->setModel(model);
    column->addWidget(list, 1);
    _models.append(model);
    _lists.append(list);
    _empties.append(empty);
    return holder;
}

void PreflightResultView::refresh() {
    if (!_state->result()) return;
    const PreflightResult& result = *_state->result();
    _context->setText(QStringList{
        framework::ProductLine::toName(_state->product()), _state->layer(),
        framework::LanguageType::toCode(_state->languageType()), modeLabel(*_state, result.mode)}
                          .join(QStringLiteral(" · ")));

    QLayout* summaries = _summaries->layout();
    while (QLayoutItem* item = summaries->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& [platform, platformResult] : result.platforms) {
        const bool skipped = platformResult.skippedCount() > 0;
        const QColor text = skipped ? scheme().error : scheme().primary;
        const QColor fill =
            preflightTint(skipped ? scheme().errorContainer : scheme().primaryContainer, 0.5);
        QLabel* pill =
            harnessLabel(preflightPlatformSummary(platform, platformResult), _summaries, text);
        pill->setObjectName(QStringLiteral("preflightSummary|") + platform);
        pill->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 12px; "
                                           "padding: 4px 12px; }")
                                .arg(fill.name(QColor::HexArgb)));
        summaries->addWidget(pill);
    }

    // The pills stay while the filter changes, so their fade can run.
    const auto pills = preflightFilterPills(result);
    QList<PreflightPill*> shown = _filters->findChildren<PreflightPill*>();
    bool samePills = shown.size() == pills.size();
    for (int i = 0; samePills && i < pills.size(); ++i)
        samePills = shown[i]->text() == pills[i].first;
    if (!samePills) {
        QLayout* filters = _filters->layout();
        while (QLayoutItem* item = filters->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        shown.clear();
        for (const auto& [label, filter] : pills) {
            QColor colour = scheme().primary;
            switch (filter) {
                case PreflightFilter::willInstall:
                    colour = kPreflightGreen;
                    break;
                case PreflightFilter::newInstall:
                    colour = kPreflightBlue;
                    break;
                case PreflightFilter::upgrade:
                    colour = kPreflightOrange;
                    break;
                case PreflightFilter::skipped:
                    colour = scheme().error;
                    break;
                case PreflightFilter::noChange:
                case PreflightFilter::disabled:
                    colour = scheme().outline;
                    break;
                case PreflightFilter::all:
                    break;
            }
            auto* pill = new PreflightPill(label, colour, _filters);
            pill->setObjectName(QStringLiteral("preflightFilter"));
            connect(pill, &PreflightPill::clicked, this,
                    [this, f = filter] { _state->setFilter(f); });
            filters->addWidget(pill);
            shown.append(pill);
        }
    }
    for (int i = 0; i < pills.size(); ++i)
        shown[i]->setSelected(pills[i].second == _state->filter());

    const int columns = int(std::min<qsizetype>(result.platforms.size(), 2));
    if (_lists.size() != columns) {
        for (framework::VirtualListView* list : std::as_const(_lists)) delete list;
        _lists.clear();
        qDeleteAll(_models);
        _models.clear();
        _empties.clear();
        QLayout* body = _body->layout();
        while (QLayoutItem* item = body->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < columns; ++i) {
            if (i > 0) {
                auto* line = new QFrame(_body);
                line->setFrameShape(QFrame::VLine);
                line->setStyleSheet(
                    QStringLiteral("color: %1;").arg(scheme().outlineVariant.name()));
                body->addWidget(line);
            }
            static_cast<QHBoxLayout*>(body)->addWidget(
                buildColumn(i, result.platforms[i].first, _body), 1);
        }
    }
    for (int i = 0; i < columns; ++i) {
        const auto& [platform, platformResult] = result.platforms[i];
        const auto items = applyPreflightFilter(platformResult.items, _state->filter());
        _lists[i]->setObjectName(QStringLiteral("preflightList|") + platform);
        _models[i]->setRows(platform, items, *_state);
        _lists[i]->setVisible(!items.isEmpty());
        _empties[i]->setVisible(items.isEmpty());
    }

    QLayout* bannerLayout = _banner->layout();
    while (QLayoutItem* item = bannerLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString summary = preflightSummaryText(result);
    QString icon = QStringLiteral("check_circle");
    QColor colour = kPreflightGreen;
    if (result.totalSkipped() > 0) {
        icon = QStringLiteral("warning_rounded");
        colour = scheme().error;
    } else if (result.mode == PreflightMode::delta) {
        icon = QStringLiteral("swap_vert");
        colour = result.totalNewInstall() + result.totalUpgrade() == 0 ? kPreflightGreen
                                                                       : kPreflightBlue;
    }
    bannerLayout->addWidget(banner(icon, colour, summary, _banner));
}

}  // namespace velmora
