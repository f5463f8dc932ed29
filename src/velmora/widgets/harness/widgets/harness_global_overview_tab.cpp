#include "velmora/widgets/harness/widgets/harness_global_overview_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/constants/code_labels.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/focus_place.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_settings_utils.h"

namespace velmora {

namespace {

struct OverviewHealthLook {
    QColor colour;
    QString icon;
    QString label;
};

OverviewHealthLook overviewHealthLook(const QString& health) {
    const auto& kit = framework::AppTheme::tokens().kit;
    if (health == u"risk")
        return {kit.red, QStringLiteral("error_outline"), QStringLiteral("风险")};
    if (health == u"warning") {
        return {kit.orange, QStringLiteral("warning_rounded"), QStringLiteral("警告")};
    }
    if (health == u"unconfigured") {
        return {kit.grey, QStringLiteral("circle_outlined"), QStringLiteral("未配置")};
    }
    return {kit.green, QStringLiteral("check_circle"), QStringLiteral("良好")};
}

// A card that opens its combination on a click, Enter or Space.
class OverviewRowCard : public QFrame {
public:
    OverviewRowCard(std::function<void()> open, QWidget* parent)
        : QFrame(parent), _open(std::move(open)) {
        setObjectName(QStringLiteral("overviewRowCard"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFrameShape(QFrame::StyledPanel);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QFrame::mouseReleaseEvent(event);
        _open();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (framework::isActivationKey(*event)) {
            _open();
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> _open;
};

QString overviewProductName(int product) { return framework::ProductLine::toName(product); }

// The widgets `column` holds; those it held before a redraw wait for their deletion outside it.
QList<QWidget*> columnWidgets(const QLayout* column) {
    QList<QWidget*> widgets;
    for (int i = 0; i < column->count(); ++i) {
        if (QWidget* w = column->itemAt(i)->widget()) widgets.append(w);
    }
    return widgets;
}

}  // namespace

HarnessGlobalOverviewTab::HarnessGlobalOverviewTab(
    std::function<void()> onClone, std::function<void(const HarnessGlobalOverviewRow&)> onOpen,
    QWidget* parent)
    : QWidget(parent), _onClone(std::move(onClone)), _onOpen(std::move(onOpen)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);
    _body = new QWidget();
    scroll->setWidget(_body);
    new QVBoxLayout(_body);
    redraw();
}

void HarnessGlobalOverviewTab::setRows(QList<HarnessGlobalOverviewRow> rows) {
    _rows = std::move(rows);
    redraw();
}

void HarnessGlobalOverviewTab::setLoading(bool loading) {
    if (_loading == loading) return;
    _loading = loading;
    redraw();
}

void HarnessGlobalOverviewTab::setCloneProgress(bool cloning, int pairsDone, int pairsTotal,
                                                const QString& message) {
    _cloning = cloning;
    _pairsDone = pairsDone;
    _pairsTotal = pairsTotal;
    _cloneMessage = message;
    redraw();
}

void HarnessGlobalOverviewTab::redraw() {
    // Every redraw makes the tab's controls anew; the keyboard stays on the one it was on.
    const framework::FocusPlace focus = framework::FocusPlace::among({_body});
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    addStatistics(column);
    addCloneArea(column);
    addFilterRow(column);
    int shown = 0;
    for (const HarnessGlobalOverviewRow& row : _rows) {
        if (_productFilter && row.product != *_productFilter) continue;
        if (_healthFilter && resolveOverviewHealth(row) != *_healthFilter) continue;
        column->addWidget(buildRowCard(row));
        ++shown;
    }
    if (shown == 0 && !_loading) {
        QLabel* none = harnessLabel(QStringLiteral("无匹配组合"), _body);
        none->setObjectName(QStringLiteral("overviewNoMatch"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    }
    column->addStretch(1);
    focus.restore(columnWidgets(column));
}

void HarnessGlobalOverviewTab::addStatistics(QVBoxLayout* column) {
    const auto& t = framework::AppTheme::tokens();
    int withRelease = 0;
    int releases = 0;
    int namespaces = 0;
    int policies = 0;
    int risk = 0;
    int warning = 0;
    int unconfigured = 0;
    QSet<QPair<int, QString>> pairs;
    for (const HarnessGlobalOverviewRow& row : _rows) {
        withRelease += row.releaseCount > 0 ? 1 : 0;
        releases += row.releaseCount;
        if (!pairs.contains({row.product, row.layer})) {
            pairs.insert({row.product, row.layer});
            namespaces += row.namespaceCount;
            policies += row.pluginPolicyCount + row.skillPolicyCount + row.agentPolicyCount;
        }
        const QString health = resolveOverviewHealth(row);
        risk += health == u"risk" ? 1 : 0;
        warning += health == u"warning" ? 1 : 0;
        unconfigured += health == u"unconfigured" ? 1 : 0;
    }
    struct Stat {
        const char* title;
        const char* icon;
        int value;
        QColor colour;
        bool always;
    };
    const Stat stats[] = {
        {"组合总数", "category", int(_rows.size()), t.scheme.primary, true},
        {"已建发布", "task_alt", withRelease, t.scheme.primary, true},
        {"总发布记录", "assignment", releases, t.scheme.primary, true},
        {"命名空间", "folder", namespaces, t.scheme.primary, true},
        {"策略总数", "tune", policies, t.scheme.primary, true},
        {"风险组合", "error_outline", risk, t.scheme.error, false},
        {"告警组合", "warning_rounded", warning, t.kit.orange, false},
        {"未配置", "circle_outlined", unconfigured, t.kit.grey, false},
    };
    auto* holder = new QWidget(_body);
    auto* flow = new framework::FlowLayout(8, 8, holder);
    for (const Stat& stat : stats) {
        if (!stat.always && stat.value <= 0) continue;
        auto* card = new QFrame(holder);
        card->setObjectName(QStringLiteral("overviewStat"));
        card->setProperty("title", QString::fromUtf8(stat.title));
        card->setFrameShape(QFrame::StyledPanel);
        auto* box = new QVBoxLayout(card);
        auto* head = new QHBoxLayout();
        auto* icon = new QLabel(card);
        icon->setPixmap(framework::kitIconPixmap(QString::fromLatin1(stat.icon), stat.colour, 16));
        head->addWidget(icon);
        head->addWidget(harnessLabel(QString::fromUtf8(stat.title), card));
        box->addLayout(head);
        QLabel* value = harnessLabel(QString::number(stat.value), card, stat.colour);
        value->setObjectName(QStringLiteral("overviewStatValue"));
        QFont big = value->font();
        big.setPointSizeF(big.pointSizeF() * 1.6);
        big.setBold(true);
        value->setFont(big);
        box->addWidget(value);
        flow->addWidget(card);
    }
    column->addWidget(holder);
}

void HarnessGlobalOverviewTab::addCloneArea(QVBoxLayout* column) {
    if (_cloning) {
        auto* area = new QWidget(_body);
        area->setObjectName(QStringLiteral("overviewCloneProgress"));
        auto* box = new QVBoxLayout(area);
        box->setContentsMargins(0, 0, 0, 0);
        auto* line = new QHBoxLayout();
        line->addWidget(new framework::CircularSpinner(14, {}, area));
        QLabel* text = harnessLabel(QStringLiteral("正在克隆... ") + _cloneMessage +
                                        QStringLiteral("  (") + QString::number(_pairsDone) +
                                        QStringLiteral(" / ") + QString::number(_pairsTotal) + u')',
                                    area);
        text->setObjectName(QStringLiteral("overviewCloneText"));
        line->addWidget(text, 1);
        box->addLayout(line);
        auto* bar = new QProgressBar(area);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        bar->setRange(0, 1000);
        bar->setValue(_pairsTotal < 1 ? 0 : 1000 * _pairsDone / _pairsTotal);
        box->addWidget(bar);
        column->addWidget(area);
        return;
    }
    // In a holder of its own: a redraw deletes the column's widgets, never a bare layout's.
    auto* holder = new QWidget(_body);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    auto* clone =
        new QPushButton(framework::kitIcon(QStringLiteral("content_copy"),
                                           framework::AppTheme::tokens().scheme.primary, 16),
                        QStringLiteral("克隆语种配置"), holder);
    clone->setObjectName(QStringLiteral("overviewCloneButton"));
    clone->setEnabled(!_loading);
    connect(clone, &QPushButton::clicked, this, [this] { _onClone(); });
    line->addWidget(clone);
    line->addStretch(1);
    column->addWidget(holder);
}

void HarnessGlobalOverviewTab::addFilterRow(QVBoxLayout* column) {
    auto* scroll = new QScrollArea(_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget();
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    const auto chip = [this, strip, row](const QString& text, bool selected,
                                         std::function<void()> choose) {
        auto* button = new QToolButton(strip);
        button->setObjectName(QStringLiteral("overviewFilterChip"));
        button->setText(text);
        button->setCheckable(true);
        button->setChecked(selected);
        connect(button, &QToolButton::clicked, this, [this, choose = std::move(choose)] {
            choose();
            redraw();
        });
        row->addWidget(button);
    };
    chip(QStringLiteral("全部"), !_productFilter && !_healthFilter, [this] {
        _productFilter.reset();
        _healthFilter.reset();
    });
    for (int product : {1, 2, 3}) {
        chip(overviewProductName(product), _productFilter == product, [this, product] {
            if (_productFilter == product) {
                _productFilter.reset();
            } else {
                _productFilter = product;
            }
        });
    }
    auto* divider = new QFrame(strip);
    divider->setFrameShape(QFrame::VLine);
    row->addWidget(divider);
    struct HealthChip {
        const char* value;
        const char* prefix;
    };
    for (const HealthChip& h : {HealthChip{"risk", "风险 "}, HealthChip{"warning", "告警 "},
                                HealthChip{"unconfigured", "未配置 "}}) {
        const QString value = QString::fromLatin1(h.value);
        int count = 0;
        for (const HarnessGlobalOverviewRow& r : _rows) {
            count += resolveOverviewHealth(r) == value ? 1 : 0;
        }
        if (count <= 0) continue;
        chip(QString::fromUtf8(h.prefix) + QString::number(count), _healthFilter == value,
             [this, value] {
                 if (_healthFilter == value) {
                     _healthFilter.reset();
                 } else {
                     _healthFilter = value;
                 }
             });
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    scroll->setFixedHeight(strip->sizeHint().height() + 4);
    column->addWidget(scroll);
}

QWidget* HarnessGlobalOverviewTab::buildRowCard(const HarnessGlobalOverviewRow& row) {
    const QString health = resolveOverviewHealth(row);
    const OverviewHealthLook look = overviewHealthLook(health);
    auto* card = new OverviewRowCard([this, row] { _onOpen(row); }, _body);
    card->setProperty("health", health);
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(0, 0, 8, 0);
    auto* strip = new QFrame(card);
    strip->setFixedWidth(4);
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, look.colour);
    strip->setPalette(stripPalette);
    layout->addWidget(strip);
    auto* text = new QVBoxLayout();
    text->setContentsMargins(8, 8, 0, 8);
    QLabel* title = harnessLabel(overviewProductName(row.product) + QStringLiteral(" / ") +
                                     row.layer + QStringLiteral(" / ") + row.clientPlatform +
                                     QStringLiteral(" / ") + row.executionProfile,
                                 card);
    title->setObjectName(QStringLiteral("overviewRowTitle"));
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    text->addWidget(title);
    auto* metrics = new QHBoxLayout();
    const auto metric = [card, metrics](const char* name, int count) {
        metrics->addWidget(harnessLabel(
            QString::fromLatin1(name) + QStringLiteral(": ") + QString::number(count), card));
    };
    metric("ns", row.namespaceCount);
    metric("plugin", row.pluginPolicyCount);
    metric("skill", row.skillPolicyCount);
    metric("agent", row.agentPolicyCount);
    metric("route", row.routingRuleCount);
    metric("release", row.releaseCount);
    if (row.languageCount > 0) {
        const auto& kit = framework::AppTheme::tokens().kit;
        QLabel* languages =
            harnessLabel(QString::number(row.languageCount) + QStringLiteral(" 语种"), card,
                         row.languageCount > 2 ? QColor(0x2E, 0x7D, 0x32) : kit.orange);
        languages->setObjectName(QStringLiteral("overviewLanguageCount"));
        metrics->addWidget(languages);
    }
    metrics->addStretch(1);
    text->addLayout(metrics);
    QLabel* footer = harnessLabel(QStringLiteral("latest: ") +
                                      row.latestManifestVersion.value_or(QStringLiteral("-")) +
                                      QStringLiteral("  ·  updated: ") +
                                      HarnessSettingsUtils::formatTimestamp(row.latestUpdatedAt),
                                  card, framework::AppTheme::tokens().scheme.outline);
    footer->setObjectName(QStringLiteral("overviewRowFooter"));
    text->addWidget(footer);
    layout->addLayout(text, 1);
    auto* icon = new QLabel(card);
    icon->setPixmap(framework::kitIconPixmap(look.icon, look.colour, 18));
    layout->addWidget(icon);
    QLabel* label = harnessLabel(look.label, card, look.colour);
    label->setObjectName(QStringLiteral("overviewRowHealth"));
    layout->addWidget(label);
    auto* chevron = new QLabel(card);
    chevron->setPixmap(framework::kitIconPixmap(QStringLiteral("chevron_right"),
                                                framework::AppTheme::tokens().kit.grey, 18));
    layout->addWidget(chevron);
    return card;
}

}  // namespace velmora
