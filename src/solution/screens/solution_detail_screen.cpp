#include "solution/screens/solution_detail_screen.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "solution/data/solution_repository.h"
#include "solution/host/solution_host.h"
#include "solution/screens/solution_back_button.h"
#include "solution/screens/solution_library_lookup.h"
#include "solution/solution_logging.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_formats.h"
#include "solution/ui/solution_labels.h"
#include "solution/ui/solution_load_state_view.h"
#include "solution/ui/solution_settled.h"

namespace solution {

namespace {

constexpr int kDetailHighlightMs = 160;

const framework::ThemeTokens& detailTokens() { return framework::AppTheme::tokens(); }

QLabel* detailIcon(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(framework::kitIconPixmap(name, color, size));
    icon->setFixedSize(size, size);
    return icon;
}

// A small tag: an optional icon and a text, filled or outlined in one colour.
QWidget* detailTag(const QString& text, const QColor& color, const QString& icon, bool filled,
                   QWidget* parent) {
    auto* tag = new QWidget(parent);
    tag->setObjectName(QStringLiteral("solution-tag"));
    tag->setAttribute(Qt::WA_StyledBackground);
    tag->setStyleSheet(
        QStringLiteral(
            "#solution-tag { background: %1; border: 1px solid %2; border-radius: 4px; }")
            .arg(filled ? solutionTint(color, 0.12).name(QColor::HexArgb)
                        : QStringLiteral("transparent"),
                 solutionTint(color, 0.5).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(tag);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    if (!icon.isEmpty()) row->addWidget(detailIcon(icon, color, 14, tag));
    row->addWidget(solutionText(text, tag, 12, 400, color));
    return tag;
}

// An icon, a caption and a value of at most two lines.
QWidget* detailInfoTile(const QString& icon, const QString& caption, const QString& value,
                        QWidget* parent) {
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("solution-info-tile"));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(
        QStringLiteral("#solution-info-tile { background: %1; border-radius: 8px; }")
            .arg(detailTokens().scheme.surfaceContainerLow.name()));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(detailIcon(icon, SolutionPaletteScope::of(parent).primary, 18, tile), 0,
                   Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(solutionText(caption, tile, 12, 400, detailTokens().scheme.onSurfaceVariant));
    QLabel* shown = solutionText(value, tile, 14, 600);
    shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(shown);
    row->addLayout(column, 1);
    return tile;
}

QWidget* detailTileGrid(const QList<QWidget*>& tiles, QWidget* parent) {
    auto* grid = new QWidget(parent);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (int i = 0; i < tiles.size(); ++i) {
        tiles[i]->setParent(grid);
        layout->addWidget(tiles[i], i / 2, i % 2);
    }
    return grid;
}

QWidget* detailCard(QWidget* parent) {
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("solution-detail-card"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#solution-detail-card { background: %1; border: 1px solid %2;"
                       " border-radius: %3px; }")
            .arg(detailTokens().cardColor.name(), detailTokens().scheme.outlineVariant.name())
            .arg(SolutionPaletteScope::of(parent).radius));
    return card;
}

qint64 detailEstimate(const DigitalSolutionVersion& version) {
    qint64 sum = 0;
    for (const SolutionStepSummary& step : version.steps) {
        if (step.estimatedMinutes >= 1) sum += step.estimatedMinutes;
    }
    return sum;
}

QString detailOrientation(const QString& orientation) {
    if (orientation == u"portrait") return QStringLiteral("竖屏");
    if (orientation == u"landscape") return QStringLiteral("横屏");
    if (orientation.isEmpty()) return QStringLiteral("未限定");
    return orientation;
}

// One of the four section pills; the highlight fades in and out over 160 ms.
class DetailSectionPill : public QAbstractButton {
public:
    DetailSectionPill(const QString& text, const QString& icon, QWidget* parent)
        : QAbstractButton(parent), _icon(icon) {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        _animation.setParent(this);
        _animation.setDuration(kDetailHighlightMs);
        connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            _highlight = v.toDouble();
            update();
        });
        connect(this, &QAbstractButton::toggled, this, [this](bool on) {
            _animation.stop();
            _animation.setStartValue(_highlight);
            _animation.setEndValue(on ? 1.0 : 0.0);
            _animation.start();
        });
    }
    QSize sizeHint() const override { return {140, 40}; }
    bool animating() const { return _animation.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const SolutionPalette& palette = SolutionPaletteScope::of(this);
        const auto& tokens = detailTokens();
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (_highlight > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(solutionTint(tokens.scheme.shadow, 0.08 * _highlight));
            painter.drawRoundedRect(box.translated(0, 1.5), 10, 10);
            painter.setBrush(solutionTint(tokens.scheme.surface, _highlight));
            painter.drawRoundedRect(box, 10, 10);
        }
        if (hasFocus()) {
            painter.setPen(QPen(tokens.focusRing, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 10, 10);
        }
        const QColor color = isChecked() ? palette.primary : tokens.scheme.onSurfaceVariant;
        const int textWidth = fontMetrics().horizontalAdvance(text());
        const int left = (width() - textWidth - 24) / 2;
        painter.drawPixmap(left, (height() - 18) / 2, framework::kitIconPixmap(_icon, color, 18));
        painter.setPen(color);
        painter.drawText(QRect(left + 24, 0, textWidth + 2, height()), Qt::AlignVCenter, text());
    }

private:
    QString _icon;
    double _highlight = 0;
    QVariantAnimation _animation;
};

QWidget* detailHero(const DigitalSolution& solution, const DigitalSolutionVersion& version,
                    QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    const auto& tokens = detailTokens();
    QWidget* card = detailCard(parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);
    const SolutionMeta primary = toolTypeMeta(
        palette, solution.toolTypes.isEmpty() ? DigitalToolType::unknown : solution.toolTypes[0]);
    auto* tile = new QLabel(card);
    tile->setFixedSize(56, 56);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                            .arg(solutionTint(primary.color, 0.12).name(QColor::HexArgb)));
    tile->setPixmap(framework::kitIconPixmap(primary.icon, primary.color, 28));
    row->addWidget(tile, 0, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(6);
    QStringList typeLabels;
    for (DigitalToolType type : solution.toolTypes) typeLabels << toolTypeMeta(palette, type).label;
    auto* codeLine = new QHBoxLayout;
    QLabel* code =
        solutionText(solution.solutionCode, card, 13, 400, tokens.scheme.onSurfaceVariant);
    code->setFont(QFont(QStringLiteral("monospace"), code->font().pointSize()));
    code->setWordWrap(false);
    codeLine->addWidget(code);
    codeLine->addWidget(solutionText(QStringLiteral("•"), card, 13, 400, tokens.scheme.outline));
    codeLine->addWidget(solutionText(typeLabels.isEmpty() ? QStringLiteral("通用方案")
                                                          : typeLabels.join(QStringLiteral(" · ")),
                                     card, 13, 400, tokens.scheme.onSurfaceVariant),
                        1);
    middle->addLayout(codeLine);
    middle->addWidget(solutionText(solution.name, card, 22, 700));
    if (solution.description && !solution.description->isEmpty()) {
        QLabel* description =
            solutionText(*solution.description, card, 14, 400, tokens.scheme.onSurfaceVariant);
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 3 + 2);
        middle->addWidget(description);
    }
    auto* meta = new framework::FlowLayout(8, 6);
    for (const QString& scene : solution.scenes) {
        const SolutionMeta m = sceneMeta(palette, scene);
        meta->addWidget(detailTag(m.label, m.color, m.icon, true, card));
    }
    const QColor dim = tokens.scheme.onSurfaceVariant;
    meta->addWidget(solutionText(QStringLiteral("发布于 ") + formats::dateTime(version.publishedAt),
                                 card, 12, 400, dim));
    if (solution.updatedAt) {
        meta->addWidget(solutionText(
            QStringLiteral("更新于 ") + formats::dateTime(solution.updatedAt), card, 12, 400, dim));
    }
    if (!solution.permissionScope.isEmpty()) {
        meta->addWidget(solutionText(
            QStringLiteral("权限：") +
                labels::permissionScope(solution.permissionScope, QStringLiteral(" / ")),
            card, 12, 400, dim));
    }
    middle->addLayout(meta);
    row->addLayout(middle, 1);

    auto* right = new QVBoxLayout;
    const SolutionStatusMeta status = statusMeta(solution.status);
    right->addWidget(
        detailTag(QStringLiteral("● ") + status.label, status.foreground, QString(), true, card), 0,
        Qt::AlignRight);
    right->addWidget(
        detailTag(formats::versionLabel(version.version), palette.primary, QString(), true, card),
        0, Qt::AlignRight);
    right->addStretch(1);
    row->addLayout(right);
    return card;
}

QWidget* detailStatStrip(const DigitalSolution& solution, const DigitalSolutionVersion& version,
                         QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    auto* strip = new QWidget(parent);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const qint64 estimate = detailEstimate(version);
    const qsizetype steps =
        version.steps.isEmpty() ? solution.toolTypes.size() : version.steps.size();
    struct Figure {
        const char* icon;
        QString value;
        const char* caption;
        QColor color;
    };
    const Figure figures[] = {
        {"checklist", QString::number(steps), "执行步骤", palette.primary},
        {"access_time", estimate < 1 ? QStringLiteral("-") : formats::minutes(estimate), "预计时长",
         palette.info},
        {"event", QString::number(version.supportedTimepoints.size()), "评估时间点",
         palette.warning},
        {"fact_check", QString::number(version.availableNormProfileIds.size()), "可用常模",
         palette.success},
    };
    for (const Figure& f : figures) {
        QWidget* tile = detailCard(strip);
        tile->setObjectName(QStringLiteral("solution-detail-card"));
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(16, 12, 16, 12);
        column->addWidget(detailIcon(QLatin1String(f.icon), f.color, 20, tile));
        column->addWidget(solutionText(f.value, tile, 20, 700, f.color));
        column->addWidget(solutionText(QString::fromUtf8(f.caption), tile, 12, 400,
                                       detailTokens().scheme.onSurfaceVariant));
        row->addWidget(tile, 1);
    }
    return strip;
}

QWidget* detailSection(QWidget* parent, QVBoxLayout** column) {
    auto* section = new QWidget(parent);
    *column = new QVBoxLayout(section);
    (*column)->setContentsMargins(0, 8, 0, 8);
    (*column)->setSpacing(12);
    return section;
}

QWidget* detailOverview(const DigitalSolution& solution, const DigitalSolutionVersion& version,
                        QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    QVBoxLayout* column = nullptr;
    QWidget* section = detailSection(parent, &column);
    if (!solution.scenes.isEmpty()) {
        column->addWidget(new SectionTitle(QStringLiteral("适用场景"), section));
        auto* scenes = new framework::FlowLayout(8, 6);
        for (const QString& scene : solution.scenes) {
            const SolutionMeta m = sceneMeta(palette, scene);
            scenes->addWidget(detailTag(m.label, m.color, m.icon, false, section));
        }
        column->addLayout(scenes);
    }
    column->addWidget(new SectionTitle(QStringLiteral("执行规则"), section));
    auto* rules = new framework::FlowLayout(8, 6);
    const ExecutionRules& r = version.executionRules;
    const std::pair<const char*, bool> ruleChips[] = {
        {"允许暂停", r.allowPause},
        {"允许恢复", r.allowResume},
        {"分段执行", r.segmented},
        {"需完成全部必选工具", r.requiresAllRequiredTools}};
    for (const auto& [label, holds] : ruleChips) {
        QWidget* chip = detailTag(
            QString::fromUtf8(label), holds ? palette.success : palette.neutral,
            holds ? QStringLiteral("check") : QStringLiteral("do_not_disturb"), holds, section);
        chip->setProperty("holds", holds);
        rules->addWidget(chip);
    }
    column->addLayout(rules);
    column->addWidget(new SectionTitle(QStringLiteral("设备与环境要求"), section));
    const DeviceRequirements& d = version.deviceRequirements;
    const bool refresh = d.minimumRefreshRate && *d.minimumRefreshRate >= 1;
    column->addWidget(detailTileGrid(
        {detailInfoTile(QStringLiteral("phone_iphone"), QStringLiteral("屏幕方向"),
                        detailOrientation(d.orientation), section),
         detailInfoTile(QStringLiteral("voice"), QStringLiteral("音频要求"),
                        d.requiresAudio ? QStringLiteral("需要") : QStringLiteral("不需要"),
                        section),
         detailInfoTile(QStringLiteral("device_unknown"), QStringLiteral("允许设备"),
                        d.allowedDeviceProfiles.isEmpty()
                            ? QStringLiteral("不限")
                            : d.allowedDeviceProfiles.join(QStringLiteral("、")),
                        section),
         detailInfoTile(QStringLiteral("access_time"), QStringLiteral("最小刷新率"),
                        refresh ? QStringLiteral("%1 Hz").arg(*d.minimumRefreshRate)
                                : QStringLiteral("未要求"),
                        section)},
        section));
    column->addWidget(new SectionTitle(QStringLiteral("报告与权限"), section));
    column->addWidget(solutionText(
        QStringLiteral("报告模板：") +
            (version.reportTemplateId.isEmpty() ? QStringLiteral("-") : version.reportTemplateId),
        section));
    column->addWidget(detailTileGrid(
        {detailInfoTile(
             QStringLiteral("lock_open"), QStringLiteral("权限范围"),
             solution.permissionScope.isEmpty()
                 ? QStringLiteral("未限定")
                 : labels::permissionScope(solution.permissionScope, QStringLiteral("、")),
             section),
         detailInfoTile(QStringLiteral("label"), QStringLiteral("方案 ID"), solution.solutionId,
                        section)},
        section));
    QWidget* note = detailCard(section);
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(16, 12, 16, 12);
    noteRow->addWidget(detailIcon(QStringLiteral("info_outline"), palette.info, 18, note), 0,
                       Qt::AlignTop);
    noteRow->addWidget(
        solutionText(
            QStringLiteral("该方案由低代码平台编排并发布。客户端仅展示已发布版本，绑定后生成"
                           "不可变快照，不提供方案编辑能力。"),
            note),
        1);
    column->addWidget(note);
    column->addStretch(1);
    return section;
}

QWidget* detailExecution(const DigitalSolutionVersion& version, QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    QVBoxLayout* column = nullptr;
    QWidget* section = detailSection(parent, &column);
    QString summary = QStringLiteral("共 %1 个步骤").arg(version.steps.size());
    const qint64 estimate = detailEstimate(version);
    if (estimate > 0) summary += QStringLiteral(" · 预计 ") + formats::minutes(estimate);
    column->addWidget(solutionText(summary, section, 14, 600));
    if (version.steps.isEmpty()) {
        column->addWidget(
            new EmptyState(QStringLiteral("该方案暂无执行步骤"), QStringLiteral("inbox"), section));
    }
    for (const SolutionStepSummary& step : version.steps) {
        const SolutionMeta type = toolTypeMeta(palette, step.type);
        QWidget* card = detailCard(section);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(16, 12, 16, 12);
        auto* tile = new QLabel(card);
        tile->setFixedSize(40, 40);
        tile->setAlignment(Qt::AlignCenter);
        tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                                .arg(solutionTint(type.color, 0.12).name(QColor::HexArgb)));
        tile->setPixmap(framework::kitIconPixmap(type.icon, type.color, 20));
        row->addWidget(tile, 0, Qt::AlignTop);
        auto* middle = new QVBoxLayout;
        auto* head = new QHBoxLayout;
        head->addWidget(solutionText(step.name, card, 15, 600), 1);
        head->addWidget(
            step.required
                ? detailTag(QStringLiteral("必选"), palette.success, QString(), true, card)
                : detailTag(QStringLiteral("可选"), palette.neutral, QString(), true, card));
        middle->addLayout(head);
        auto* chips = new framework::FlowLayout(6, 6);
        chips->addWidget(detailTag(type.label, type.color, QString(), false, card));
        if (step.estimatedMinutes > 0) {
            chips->addWidget(detailTag(QStringLiteral("%1 分钟").arg(step.estimatedMinutes),
                                       palette.neutral, QStringLiteral("schedule"), false, card));
        }
        if (step.executionTarget && !step.executionTarget->isEmpty()) {
            chips->addWidget(detailTag(*step.executionTarget, palette.neutral,
                                       QStringLiteral("flag"), false, card));
        }
        chips->addWidget(
            detailTag(step.toolId, palette.neutral, QStringLiteral("key"), false, card));
        middle->addLayout(chips);
        row->addLayout(middle, 1);
        column->addWidget(card);
    }
    column->addStretch(1);
    return section;
}

QWidget* detailNorms(const DigitalSolutionVersion& version, QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    QVBoxLayout* column = nullptr;
    QWidget* section = detailSection(parent, &column);
    column->addWidget(new SectionTitle(QStringLiteral("报告配置"), section));
    column->addWidget(detailTileGrid(
        {detailInfoTile(
             QStringLiteral("article"), QStringLiteral("报告模板"),
             version.reportTemplateId.isEmpty() ? QStringLiteral("-") : version.reportTemplateId,
             section),
         detailInfoTile(QStringLiteral("fact_check"), QStringLiteral("常模档案数量"),
                        QStringLiteral("%1 套").arg(version.availableNormProfileIds.size()),
                        section)},
        section));
    column->addWidget(new SectionTitle(QStringLiteral("可用常模档案"), section));
    if (version.availableNormProfileIds.isEmpty()) {
        column->addWidget(new EmptyState(QStringLiteral("该方案未配置可用常模档案"),
                                         QStringLiteral("rule_folder"), section));
    }
    for (const QString& profile : version.availableNormProfileIds) {
        QWidget* card = detailCard(section);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(16, 12, 16, 12);
        auto* names = new QVBoxLayout;
        names->addWidget(solutionText(labels::normProfile(version.availableNormProfileIds, profile),
                                      card, 14, 600));
        QLabel* id = solutionText(profile, card, 12, 400, detailTokens().scheme.onSurfaceVariant);
        id->setFont(QFont(QStringLiteral("monospace"), id->font().pointSize()));
        names->addWidget(id);
        names->addWidget(solutionText(QStringLiteral("按成员属性自动匹配"), card, 12, 400,
                                      detailTokens().scheme.onSurfaceVariant));
        row->addLayout(names, 1);
        row->addWidget(solutionText(QStringLiteral("● 可用"), card, 12, 400, palette.success));
        column->addWidget(card);
    }
    column->addStretch(1);
    return section;
}

QWidget* detailVersions(const DigitalSolutionVersion& version, QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    QVBoxLayout* column = nullptr;
    QWidget* section = detailSection(parent, &column);
    column->addWidget(new SectionTitle(QStringLiteral("当前版本"), section));
    QWidget* card = detailCard(section);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(detailIcon(QStringLiteral("history"), palette.primary, 20, card), 0,
                   Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(solutionText(formats::versionLabel(version.version), card, 20, 700));
    head->addWidget(detailTag(QStringLiteral("已发布"), palette.success, QString(), true, card));
    head->addStretch(1);
    lines->addLayout(head);
    lines->addWidget(
        solutionText(QStringLiteral("发布于 ") + formats::dateTime(version.publishedAt), card, 12,
                     400, detailTokens().scheme.onSurfaceVariant));
    if (!version.releaseNote.trimmed().isEmpty()) {
        lines->addWidget(solutionText(version.releaseNote, card, 14));
    }
    row->addLayout(lines, 1);
    column->addWidget(card);
    column->addWidget(
        detailTileGrid({detailInfoTile(QStringLiteral("label"), QStringLiteral("版本 ID"),
                                       version.solutionVersionId, section),
                        detailInfoTile(QStringLiteral("label"), QStringLiteral("方案 ID"),
                                       version.solutionId, section)},
                       section));
    column->addStretch(1);
    return section;
}

QCoro::Task<SolutionDetailScreen::Bundle> fetchDetailBundle(
    std::shared_ptr<SolutionRepository> repository, QString solutionId) {
    SolutionDetailScreen::Bundle bundle;
    QCoro::Task<Settled<DigitalSolutionVersion>> detail =
        settled(repository->getSolutionDetail({solutionId, std::nullopt}));
    Settled<DigitalSolutionVersion> version = co_await std::move(detail);
    if (!version.value) {
        qCWarning(lcSolution) << "solution detail load failed:" << version.failure;
        co_return bundle;
    }
    bundle.publishedVersion = std::move(version.value);
    QCoro::Task<std::optional<DigitalSolution>> lookup =
        findLibrarySolution(std::move(repository), std::move(solutionId));
    bundle.solution = co_await std::move(lookup);
    co_return bundle;
}

}  // namespace

SolutionDetailScreen::SolutionDetailScreen(std::shared_ptr<const SolutionHost> host,
                                           QString solutionId, QWidget* parent)
    : SolutionPaletteScope(host->theme.palette, parent),
      _host(std::move(host)),
      _solutionId(std::move(solutionId)) {
    const auto& tokens = detailTokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 16, 8);
    bar->addWidget(
        solutionBackButton(this, _host->navigation, QStringLiteral("solution-detail-back")));
    auto* title = new QLabel(QStringLiteral("方案详情"), this);
    title->setFont(tokens.textTheme.titleLarge.font(title->font()));
    bar->addWidget(title, 1);
    _dispatch = new QPushButton(QStringLiteral("下发方案"), this);
    _dispatch->setObjectName(QStringLiteral("solution-detail-dispatch"));
    _dispatch->setProperty("kitButton", "filled");
    _dispatch->setIcon(framework::kitIcon(QStringLiteral("send"), tokens.kit.white, 16));
    _dispatch->setEnabled(false);
    connect(_dispatch, &QPushButton::clicked, this, [this] {
        if (_version) _host->navigation->openBinding(_solutionId, *_version);
    });
    bar->addWidget(_dispatch);
    column->addLayout(bar);
    _body = new SolutionLoadStateView(this);
    column->addWidget(_body, 1);
    _body->showProgress();
}

void SolutionDetailScreen::showEvent(QShowEvent* event) {
    SolutionPaletteScope::showEvent(event);
    if (std::exchange(_started, true)) return;
    QTimer::singleShot(0, this, [this] { retry(); });
}

void SolutionDetailScreen::retry() {
    const framework::LatestOnly::Ticket ticket = _latest.ticket();
    _version.reset();
    _dispatch->setEnabled(false);
    _sections = nullptr;
    _body->showProgress();
    framework::bindTo(
        this, fetchDetailBundle(_host->repository, _solutionId),
        [this, ticket](Bundle bundle) {
            if (_latest.isCurrent(ticket)) showBundle(bundle);
        },
        QStringLiteral("solution detail load"));
}

void SolutionDetailScreen::showBundle(const Bundle& bundle) {
    if (!bundle.publishedVersion) {
        auto* failed = new ErrorState(
            QStringLiteral("方案详情加载失败"), [this] { retry(); }, nullptr,
            ErrorState::Look::Alert);
        _body->showContent(failed);
        return;
    }
    const DigitalSolutionVersion& version = *bundle.publishedVersion;
    DigitalSolution solution;
    if (bundle.solution) {
        solution = *bundle.solution;
    } else {
        // Past the first 50 of the library: the id stands for code and name.
        solution.solutionId = _solutionId;
        solution.solutionCode = _solutionId;
        solution.name = _solutionId;
    }
    _version = version.version;
    _dispatch->setEnabled(_host->permissionChecker->can(SolutionCapability::bindSolution));

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    page->setParent(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(16);
    column->addWidget(detailHero(solution, version, page));
    column->addWidget(detailStatStrip(solution, version, page));
    auto* pills = new QWidget(page);
    pills->setObjectName(QStringLiteral("solution-detail-pills"));
    pills->setAttribute(Qt::WA_StyledBackground);
    pills->setStyleSheet(
        QStringLiteral("#solution-detail-pills { background: %1; border-radius: 12px; }")
            .arg(detailTokens().scheme.surfaceContainerHigh.name()));
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(4, 4, 4, 4);
    auto* group = new QButtonGroup(pills);
    group->setExclusive(true);
    const std::pair<const char*, const char*> pillSpecs[] = {{"方案概览", "article"},
                                                             {"执行内容", "checklist"},
                                                             {"常模与报告", "rule_folder"},
                                                             {"版本记录", "history"}};
    for (int i = 0; i < 4; ++i) {
        auto* pill = new DetailSectionPill(QString::fromUtf8(pillSpecs[i].first),
                                           QLatin1String(pillSpecs[i].second), pills);
        pill->setObjectName(QStringLiteral("solution-detail-tab-%1").arg(i));
        group->addButton(pill, i);
        pillRow->addWidget(pill, 1);
    }
    column->addWidget(pills);
    _sections = new QStackedWidget(page);
    _sections->addWidget(detailOverview(solution, version, page));
    _sections->addWidget(detailExecution(version, page));
    _sections->addWidget(detailNorms(version, page));
    _sections->addWidget(detailVersions(version, page));
    column->addWidget(_sections);
    group->button(_selectedTab)->setChecked(true);
    _sections->setCurrentIndex(_selectedTab);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { selectTab(id); });
    scroll->setWidget(page);
    _body->showContent(scroll);
}

void SolutionDetailScreen::selectTab(int index) {
    _selectedTab = index;
    if (_sections) _sections->setCurrentIndex(index);
}

}  // namespace solution
