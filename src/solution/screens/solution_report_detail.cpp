#include "solution/screens/solution_report_detail.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_formats.h"
#include "solution/ui/solution_labels.h"

namespace solution {

namespace {

constexpr int kReportMetaLabelWidth = 72;

const framework::ThemeTokens& reportTokens() { return framework::AppTheme::tokens(); }

QLabel* reportIcon(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(framework::kitIconPixmap(name, color, size));
    icon->setFixedSize(size, size);
    return icon;
}

QWidget* reportSurfaceCard(QWidget* parent, QVBoxLayout** column) {
    QWidget* card = solutionBox(QStringLiteral("solution-report-surface"), reportTokens().cardColor,
                                reportTokens().scheme.outlineVariant, 12, parent);
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(16, 14, 16, 14);
    (*column)->setSpacing(10);
    return card;
}

QLabel* reportDim(const QString& text, QWidget* parent) {
    return solutionText(text, parent, 12, 400, reportTokens().scheme.onSurfaceVariant);
}

QString reportMemberIdentity(const SolutionReport& r) {
    if (const QString name = r.memberName.trimmed(); !name.isEmpty()) return name;
    if (const QString code = r.memberCode.trimmed(); !code.isEmpty())
        return QStringLiteral("被试 ") + code;
    if (!r.memberId) return QStringLiteral("患者/被试信息未提供");
    return QStringLiteral("成员 #") + QString::number(*r.memberId);
}

QString reportReviewButtonLabel(ReportStatus status) {
    switch (status) {
        case ReportStatus::reviewed:
            return QStringLiteral("已审核");
        case ReportStatus::draft:
        case ReportStatus::interpretable:
        case ReportStatus::caution:
            return QStringLiteral("无审核权限");
        case ReportStatus::pendingQuality:
        case ReportStatus::retestRecommended:
        case ReportStatus::uninterpretable:
        case ReportStatus::unknown:
            break;
    }
    return QStringLiteral("质控未通过");
}

bool reportCommentEnabled(ReportStatus status) {
    return status == ReportStatus::draft || status == ReportStatus::interpretable ||
           status == ReportStatus::caution;
}

struct ReportMeta {
    QString label;
    std::optional<QString> tooltip;
    QString value;
};

QString reportIdValue(const QString& id) { return QStringLiteral("#") + formats::shortId(id); }

// Two entries a row: label, value, label, value.
QWidget* reportMetaGrid(const QList<ReportMeta>& entries, QWidget* parent) {
    auto* grid = new QWidget(parent);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(8);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    for (int i = 0; i < entries.size(); ++i) {
        const ReportMeta& entry = entries[i];
        const int row = i / 2;
        const int col = (i % 2) * 2;
        QLabel* label = reportDim(entry.label, grid);
        label->setWordWrap(false);
        label->setFixedWidth(kReportMetaLabelWidth);
        layout->addWidget(label, row, col, Qt::AlignVCenter);
        auto* value = new framework::ElidedLabel(entry.value, 1, grid);
        value->setFont(framework::TextStyle{.weight = 500}.font(value->font()));
        value->setAccessibleName(entry.label);
        if (entry.tooltip) value->setToolTip(entry.tooltip->toHtmlEscaped());
        layout->addWidget(value, row, col + 1, Qt::AlignVCenter);
    }
    return grid;
}

QWidget* reportSection(const QString& title, QWidget* body, QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SectionTitle(title, section));
    body->setParent(section);
    column->addWidget(body);
    return section;
}

QWidget* reportHeader(const SolutionReport& r, const ReportStatusLook& look,
                      const SolutionPalette& palette, QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QWidget* iconBox = solutionBox(QStringLiteral("solution-report-icon"),
                                   solutionTint(palette.primary, 0.12), QColor(), 10, header);
    iconBox->setFixedSize(44, 44);
    auto* iconRow = new QHBoxLayout(iconBox);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->addWidget(reportIcon(QStringLiteral("description"), palette.primary, 24, iconBox), 0,
                       Qt::AlignCenter);
    row->addWidget(iconBox, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        solutionText(reportMemberIdentity(r) + QStringLiteral(" · 方案报告"), header, 20, 700), 1);
    titleRow->addWidget(new StatusPill(look.label, look.color, false, header), 0, Qt::AlignTop);
    column->addLayout(titleRow);
    column->addWidget(reportDim(reportSolutionLabel(r) + QStringLiteral(" · 生成于 ") +
                                    formats::dateTime(r.generatedAt) +
                                    QStringLiteral(" · 报告版本 ") + r.reportVersion,
                                header));
    row->addLayout(column, 1);
    return header;
}

QWidget* reportMemberCard(const SolutionReport& r, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QWidget* card = reportSurfaceCard(parent, &column);
    const QString missing = QStringLiteral("未提供");
    QString gender = missing;
    if (r.memberGender == 1) gender = QStringLiteral("男");
    if (r.memberGender == 2) gender = QStringLiteral("女");
    column->addWidget(reportMetaGrid(
        {
            {QStringLiteral("患者/被试"), std::nullopt, reportMemberIdentity(r)},
            {QStringLiteral("被试编号"), std::nullopt,
             r.memberCode.isEmpty() ? missing : r.memberCode},
            {QStringLiteral("年龄"), std::nullopt,
             r.memberAge ? QString::number(*r.memberAge) + QStringLiteral(" 岁") : missing},
            {QStringLiteral("性别"), std::nullopt, gender},
            {QStringLiteral("方案"), std::nullopt, reportSolutionLabel(r)},
            {QStringLiteral("时间点"), std::nullopt, labels::timepoint(r.timepoint)},
        },
        card));
    QWidget* divider = solutionBox(QStringLiteral("solution-report-divider"),
                                   reportTokens().scheme.outlineVariant, QColor(), 0, card);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    column->addWidget(reportDim(QStringLiteral("关联记录"), card));
    const auto linked = [](const QString& label, const QString& id) {
        return ReportMeta{label, id, reportIdValue(id)};
    };
    column->addWidget(reportMetaGrid(
        {
            r.solutionId.isEmpty() ? ReportMeta{QStringLiteral("方案编号"), std::nullopt, missing}
                                   : linked(QStringLiteral("方案编号"), r.solutionId),
            linked(QStringLiteral("快照"), r.snapshotId),
            linked(QStringLiteral("质控记录"), r.qualityAssessmentId),
            linked(QStringLiteral("会话"), r.sessionId),
            linked(QStringLiteral("报告编号"), r.reportId),
        },
        card));
    return card;
}

QWidget* reportQuality(const SolutionReport& r, const SolutionPalette& palette, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QWidget* card = reportSurfaceCard(parent, &column);
    auto* idRow = new QHBoxLayout;
    idRow->setSpacing(8);
    idRow->addWidget(reportIcon(QStringLiteral("verified_user"), palette.primary, 18, card));
    idRow->addWidget(
        solutionText(QStringLiteral("质控记录：") + formats::shortId(r.qualityAssessmentId), card,
                     14, 600),
        1);
    column->addLayout(idRow);
    QWidget* notice =
        solutionBox(QStringLiteral("solution-report-notice"), solutionTint(palette.warning, 0.1),
                    solutionTint(palette.warning, 0.5), 8, card);
    auto* noticeRow = new QHBoxLayout(notice);
    noticeRow->setContentsMargins(12, 10, 12, 10);
    noticeRow->setSpacing(8);
    noticeRow->addWidget(reportIcon(QStringLiteral("info_outline"), palette.warning, 18, notice), 0,
                         Qt::AlignTop);
    noticeRow->addWidget(
        solutionText(
            QStringLiteral(
                "报告结果须结合工具证据、常模版本与限制说明综合解释，不单独形成诊断结论。"),
            notice, 13, 400, palette.warning),
        1);
    column->addWidget(notice);
    if (r.qualityRuleVersion && !r.qualityRuleVersion->isEmpty())
        column->addWidget(
            reportDim(QStringLiteral("质控规则版本：") + *r.qualityRuleVersion, card));
    return reportSection(QStringLiteral("质控结论"), card, parent);
}

QWidget* reportUninterpretable(const SolutionReport& r, const ReportStatusLook& look,
                               const SolutionPalette& palette, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QWidget* card = reportSurfaceCard(parent, &column);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(reportIcon(QStringLiteral("gpp_bad"), palette.danger, 20, card), 0,
                   Qt::AlignTop);
    row->addWidget(solutionText(QStringLiteral("当前报告不可解释（") + look.label +
                                    QStringLiteral("），不展示维度解释。"),
                                card, 14, 600, palette.danger),
                   1);
    column->addLayout(row);
    if (!r.unmatchedNormReasons.isEmpty()) {
        column->addWidget(reportDim(
            QStringLiteral("原因：") + r.unmatchedNormReasons.join(QStringLiteral("、")), card));
    }
    return reportSection(QStringLiteral("结果不可解释"), card, parent);
}

QWidget* reportScoreTile(const QString& label, const std::optional<QString>& value,
                         const SolutionPalette& palette, QWidget* parent) {
    QWidget* tile = solutionBox(QStringLiteral("solution-report-score"), reportTokens().cardColor,
                                reportTokens().scheme.outlineVariant, 8, parent);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    QLabel* shown = value ? solutionText(*value, tile, 24, 800, palette.primary)
                          : solutionText(QStringLiteral("—"), tile, 24, 800, palette.neutral);
    shown->setWordWrap(false);
    shown->setObjectName(QStringLiteral("solution-report-score-value"));
    shown->setAccessibleName(label);
    column->addWidget(shown);
    column->addWidget(reportDim(label, tile));
    return tile;
}

QString reportMetricValue(double value) {
    return formats::fixed(value, std::floor(value) == value ? 0 : 2);
}

// The raw metrics of a dimension as wrapping chips, painted in one widget: a dimension may
// carry dozens of them, and a widget per chip costs a frame.
class ReportMetricChips : public QWidget {
public:
    ReportMetricChips(const NumberMap& metrics, const SolutionPalette& palette, QWidget* parent)
        : QWidget(parent), _color(palette.primary) {
        _nameFont = font();
        _nameFont.setPixelSize(12);
        _valueFont = font();
        _valueFont.setPixelSize(13);
        _valueFont.setBold(true);
        QStringList spoken;
        for (const auto& [name, value] : metrics) {
            _chips.append({name, reportMetricValue(value)});
            spoken << name + u' ' + _chips.last().second;
        }
        setAccessibleName(spoken.join(QStringLiteral("，")));
        setObjectName(QStringLiteral("solution-report-metrics"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Name and value text of each chip, in map order.
    const QList<std::pair<QString, QString>>& chips() const { return _chips; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width).second; }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& tokens = reportTokens();
        const QList<QRect> boxes = place(width()).first;
        for (int i = 0; i < boxes.size(); ++i) {
            const QRect box = boxes[i];
            painter.setPen(QPen(tokens.scheme.outlineVariant, 1));
            painter.setBrush(tokens.cardColor);
            painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            const QRect inner = box.adjusted(kPadX, 0, -kPadX, 0);
            painter.setFont(_nameFont);
            painter.setPen(tokens.scheme.onSurfaceVariant);
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, _chips[i].first);
            painter.setFont(_valueFont);
            painter.setPen(_color);
            painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, _chips[i].second);
        }
    }

private:
    static constexpr int kPadX = 8;
    static constexpr int kGap = 8;

    std::pair<QList<QRect>, int> place(int width) const {
        const QFontMetrics names(_nameFont);
        const QFontMetrics values(_valueFont);
        const int height = qMax(names.height(), values.height()) + 8;
        QList<QRect> boxes;
        int x = 0;
        int y = 0;
        for (const auto& [name, value] : _chips) {
            const int w =
                names.horizontalAdvance(name) + 6 + values.horizontalAdvance(value) + 2 * kPadX;
            if (x > 0 && x + w > width) {
                x = 0;
                y += height + kGap;
            }
            boxes.append(QRect(x, y, w, height));
            x += w + kGap;
        }
        return {boxes, boxes.isEmpty() ? 0 : y + height};
    }

    QList<std::pair<QString, QString>> _chips;
    QColor _color;
    QFont _nameFont;
    QFont _valueFont;
};

QWidget* reportDimension(const ReportDimensionResult& d, const SolutionPalette& palette,
                         QWidget* parent) {
    const auto& tokens = reportTokens();
    QWidget* card =
        solutionBox(QStringLiteral("solution-report-dimension"), tokens.scheme.surfaceContainerLow,
                    tokens.scheme.outlineVariant, 10, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* bar = new QWidget(card);
    bar->setFixedSize(4, 16);
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, palette.primary);
    bar->setPalette(barPalette);
    titleRow->addWidget(bar);
    titleRow->addWidget(solutionText(d.name, card, 15, 700), 1);
    if (!d.evidenceLevel.isEmpty() && d.evidenceLevel != QLatin1String("unknown")) {
        QWidget* tag = solutionBox(QStringLiteral("solution-report-evidence"),
                                   tokens.scheme.surfaceContainerHigh, QColor(), 4, card);
        tag->setAccessibleName(d.evidenceLevel);
        auto* tagRow = new QHBoxLayout(tag);
        tagRow->setContentsMargins(6, 2, 6, 2);
        tagRow->addWidget(reportDim(d.evidenceLevel, tag));
        titleRow->addWidget(tag);
    }
    column->addLayout(titleRow);
    auto* scores = new QHBoxLayout;
    scores->setSpacing(12);
    scores->addWidget(
        reportScoreTile(
            QStringLiteral("标准分"),
            d.standardScore ? std::optional(formats::fixed(*d.standardScore, 1)) : std::nullopt,
            palette, card),
        1);
    scores->addWidget(reportScoreTile(QStringLiteral("百分位"),
                                      d.percentile ? std::optional(QStringLiteral("P") +
                                                                   formats::fixed(*d.percentile, 0))
                                                   : std::nullopt,
                                      palette, card),
                      1);
    column->addLayout(scores);
    if (!d.rawMetrics.isEmpty())
        column->addWidget(new ReportMetricChips(d.rawMetrics, palette, card));
    column->addWidget(solutionText(
        d.interpretation.isEmpty() ? QStringLiteral("暂无解释") : d.interpretation, card, 13));
    if (!d.limitations.isEmpty()) {
        QWidget* box = solutionBox(QStringLiteral("solution-report-limits"),
                                   solutionTint(palette.warning, 0.1), QColor(), 6, card);
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(10, 8, 10, 8);
        lines->setSpacing(2);
        for (const QString& limitation : d.limitations) {
            lines->addWidget(
                solutionText(QStringLiteral("· ") + limitation, box, 12, 400, palette.warning));
        }
        column->addWidget(box);
    }
    return card;
}

QWidget* reportDimensions(const SolutionReport& r, const SolutionPalette& palette,
                          QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (r.dimensions.isEmpty()) {
        QVBoxLayout* cardColumn = nullptr;
        QWidget* card = reportSurfaceCard(body, &cardColumn);
        QLabel* none = reportDim(QStringLiteral("暂无维度结果"), card);
        none->setAlignment(Qt::AlignCenter);
        cardColumn->addWidget(none);
        column->addWidget(card);
    }
    for (const ReportDimensionResult& d : r.dimensions)
        column->addWidget(reportDimension(d, palette, body));
    return reportSection(QStringLiteral("多维结果（%1）").arg(r.dimensions.size()), body, parent);
}

QWidget* reportNormsAndReview(const SolutionReport& r, QPlainTextEdit* comment,
                              const SolutionPalette& palette, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QWidget* card = reportSurfaceCard(parent, &column);
    auto* normRow = new QHBoxLayout;
    normRow->setSpacing(12);
    QLabel* normLabel = reportDim(QStringLiteral("常模版本"), card);
    normLabel->setWordWrap(false);
    normLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    normRow->addWidget(normLabel, 0, Qt::AlignTop);
    auto* chips = new QWidget(card);
    auto* flow = new framework::FlowLayout(6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    chips->setLayout(flow);
    if (r.normVersions.isEmpty()) {
        flow->addWidget(solutionText(QStringLiteral("未匹配"), chips, 13, 400, palette.warning));
    }
    for (const QString& version : r.normVersions) {
        QWidget* chip = solutionBox(QStringLiteral("solution-report-norm"),
                                    solutionTint(palette.primary, 0.1), QColor(), 6, chips);
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(8, 3, 8, 3);
        QLabel* text = solutionText(version, chip, 12, 500, palette.primary);
        text->setWordWrap(false);
        chipRow->addWidget(text);
        flow->addWidget(chip);
    }
    normRow->addWidget(chips, 1);
    column->addLayout(normRow);
    if (r.reviewComment && !r.reviewComment->isEmpty()) {
        QWidget* box = solutionBox(QStringLiteral("solution-report-review"),
                                   solutionTint(palette.success, 0.1), QColor(), 8, card);
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(12, 10, 12, 10);
        lines->setSpacing(4);
        lines->addWidget(
            solutionText(QStringLiteral("审核意见（已审核）"), box, 13, 600, palette.success));
        lines->addWidget(solutionText(*r.reviewComment, box, 13));
        column->addWidget(box);
    }
    // An outlined field under its own label, which stays when text is typed.
    QLabel* commentLabel = reportDim(QStringLiteral("审核意见"), card);
    commentLabel->setBuddy(comment);
    column->addWidget(commentLabel);
    const auto& tokens = framework::AppTheme::tokens();
    comment->setParent(card);
    comment->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 8px; padding: 4px; "
                       "background: %2; } QPlainTextEdit:focus { border: 2px solid %3; } "
                       "QPlainTextEdit:disabled { border-color: %4; background: %5; }")
            .arg(tokens.scheme.outline.name(), tokens.scheme.surface.name(),
                 tokens.focusRing.name(), tokens.scheme.outlineVariant.name(),
                 tokens.scheme.surfaceContainerLow.name()));
    comment->setEnabled(reportCommentEnabled(r.status));
    comment->show();
    column->addWidget(comment);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    auto* review = new QPushButton(
        framework::kitIcon(QStringLiteral("fact_check"), reportTokens().kit.white, 18),
        reportReviewButtonLabel(r.status), card);
    review->setObjectName(QStringLiteral("solution-report-review-button"));
    review->setProperty("kitButton", "filled");
    review->setEnabled(false);
    buttonRow->addWidget(review);
    column->addLayout(buttonRow);
    return reportSection(QStringLiteral("常模与审核"), card, parent);
}

}  // namespace

ReportStatusLook reportStatusLook(const SolutionPalette& p, ReportStatus status) {
    switch (status) {
        case ReportStatus::pendingQuality:
            return {QStringLiteral("待质控"), p.neutral};
        case ReportStatus::draft:
            return {QStringLiteral("草稿"), p.neutral};
        case ReportStatus::interpretable:
            return {QStringLiteral("可解释"), p.primary};
        case ReportStatus::caution:
            return {QStringLiteral("注意"), p.warning};
        case ReportStatus::retestRecommended:
            return {QStringLiteral("建议补测"), p.warning};
        case ReportStatus::uninterpretable:
            return {QStringLiteral("不可解释"), p.danger};
        case ReportStatus::reviewed:
            return {QStringLiteral("已审核"), p.success};
        case ReportStatus::unknown:
            break;
    }
    return {QStringLiteral("未知"), p.neutral};
}

QString reportSolutionLabel(const SolutionReport& report) {
    return formats::solutionLabel(report.solutionName, report.solutionVersion);
}

QWidget* solutionReportDetail(const SolutionReport& report, QPlainTextEdit* comment,
                              QWidget* parent) {
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    const ReportStatusLook look = reportStatusLook(palette, report.status);
    QScrollArea* scroll = solutionVerticalScroll(QStringLiteral("solution-report-detail"), parent);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 12, 8, 12);
    column->setSpacing(16);
    column->addWidget(reportHeader(report, look, palette, body));
    column->addWidget(reportMemberCard(report, body));
    column->addWidget(reportQuality(report, palette, body));
    if (report.status == ReportStatus::uninterpretable || report.status == ReportStatus::unknown)
        column->addWidget(reportUninterpretable(report, look, palette, body));
    else
        column->addWidget(reportDimensions(report, palette, body));
    column->addWidget(reportNormsAndReview(report, comment, palette, body));
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

}  // namespace solution
