#include "velmora/widgets/debug/skills/skill_list_rows.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/debug/skills/skill_info_card.h"

namespace velmora {

namespace {

constexpr int kHeaderHeight = 36;
constexpr int kRowGap = 6;
constexpr int kSideInset = 10;

// A namespace group's header: chevron, the namespace as a monospace chip, "<n> 技能". A click,
// Enter or Space folds or unfolds the group.
class SkillGroupHeader : public QWidget {
public:
    explicit SkillGroupHeader(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("skillGroupHeader"));
        setFixedHeight(kHeaderHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    void bind(const SkillListRow& row, std::function<void()> onToggle) {
        _namespace = row.namespaceKey;
        _count = row.skillCount;
        _expanded = row.expanded;
        _onToggle = std::move(onToggle);
        setAccessibleName(_namespace);
        update();
    }
    bool expanded() const { return _expanded; }
    QSize sizeHint() const override { return {200, kHeaderHeight}; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            _onToggle) {
            _onToggle();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (framework::isActivationKey(*event) && _onToggle) {
            _onToggle();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasFocus()) {
            p.setPen(QPen(scheme.primary, 1));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        const QString chevron =
            _expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right");
        p.drawPixmap(
            kSideInset, (height() - 18) / 2,
            framework::kitIconPixmap(chevron, scheme.onSurfaceVariant, 18, devicePixelRatioF()));
        const QColor colour = skillNamespaceColour(_namespace);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        const QFontMetrics metrics(mono);
        const QRect chip(kSideInset + 24, (height() - metrics.height() - 6) / 2,
                         metrics.horizontalAdvance(_namespace) + 12, metrics.height() + 6);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colour, 0.1));
        p.drawRoundedRect(chip, 4, 4);
        p.setFont(mono);
        p.setPen(colour);
        p.drawText(chip, Qt::AlignCenter, _namespace);
        QFont count = font();
        count.setPixelSize(12);
        p.setFont(count);
        p.setPen(scheme.onSurfaceVariant);
        p.drawText(QRect(chip.right() + 8, 0, width() - chip.right() - 8, height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(_count) + QStringLiteral(" 技能"));
    }

private:
    QString _namespace;
    int _count = 0;
    bool _expanded = true;
    std::function<void()> _onToggle;
};

// A card with the gap below it that separates it from the next row.
class SkillCardRow : public QWidget {
public:
    explicit SkillCardRow(QWidget* parent) : QWidget(parent), card(new SkillInfoCard(this)) {}
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return card->heightForWidth(width - 2 * kSideInset) + kRowGap;
    }
    SkillInfoCard* card;

protected:
    void resizeEvent(QResizeEvent*) override {
        card->setGeometry(kSideInset, 0, width() - 2 * kSideInset, height() - kRowGap);
    }
};

}  // namespace

QColor skillNamespaceColour(const QString& namespaceKey) {
    const auto& kit = framework::AppTheme::tokens().kit;
    if (namespaceKey.startsWith(u"system:")) return kit.blue;
    if (namespaceKey == u"account") return kit.purple;
    if (namespaceKey.startsWith(u"murn:")) return kit.green;
    return kit.grey;
}

void SkillListModel::setRows(QList<SkillListRow> rows) {
    beginResetModel();
    _rows = std::move(rows);
    ++_generation;
    endResetModel();
}

int SkillListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SkillListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _rows.size()) return {};
    const SkillListRow& row = _rows[index.row()];
    switch (role) {
        case framework::VirtualListView::KeyRole:
            return row.key;
        case framework::VirtualListView::RevisionRole:
            return _generation;
        case framework::VirtualListView::KindRole:
            return int(row.kind);
        case Qt::DisplayRole:
            return row.kind == SkillListRow::Kind::skill ? row.skill.name : row.namespaceKey;
        default:
            return {};
    }
}

SkillListDelegate::SkillListDelegate(const SkillListModel& model,
                                     std::function<void(const QString&)> onToggle,
                                     std::function<void(const QString&)> onTest)
    : _model(model), _onToggle(std::move(onToggle)), _onTest(std::move(onTest)) {}

QWidget* SkillListDelegate::createWidget(int kind, QWidget* parent) {
    if (kind == int(SkillListRow::Kind::groupHeader)) return new SkillGroupHeader(parent);
    auto* row = new SkillCardRow(parent);
    QObject::connect(row->card, &SkillInfoCard::testRequested, row, [this](const QString& name) {
        if (_onTest) _onTest(name);
    });
    return row;
}

void SkillListDelegate::bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) {
    const SkillListRow& row = _model.rows()[index.row()];
    if (row.kind == SkillListRow::Kind::groupHeader) {
        const QString key = row.namespaceKey;
        static_cast<SkillGroupHeader*>(widget)->bind(row, [this, key] {
            if (_onToggle) _onToggle(key);
        });
        return;
    }
    static_cast<SkillCardRow*>(widget)->card->setSkill(row.skill, row.callCount, row.source);
}

void SkillListDelegate::releaseWidget(QWidget*, QVariantHash&) {}

int SkillListDelegate::estimateHeight(const QModelIndex& index, int) const {
    const SkillListRow& row = _model.rows()[index.row()];
    return row.kind == SkillListRow::Kind::groupHeader ? kHeaderHeight : 64 + kRowGap;
}

}  // namespace velmora
