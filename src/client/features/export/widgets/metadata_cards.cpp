#include "client/features/export/widgets/metadata_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "client/features/export/widgets/export_small_views.h"
#include "framework/platform/flow_layout.h"

namespace client {

namespace {

constexpr int kFieldChips = 15;
constexpr int kQuestionChips = 10;
constexpr int kDimensionChips = 10;
constexpr int kCategoryChips = 15;

}  // namespace

MetadataCard::MetadataCard(const QString& icon, const QString& title, const ExportHue& hue,
                           QWidget* parent)
    : QFrame(parent),
      _header(new QWidget(this)),
      _title(new QLabel(title, _header)),
      _subtitle(new QHBoxLayout),
      _body(new QWidget(this)),
      _bodyLayout(new QVBoxLayout(_body)) {
    setObjectName(QStringLiteral("metadataCard"));
    setStyleSheet(QStringLiteral("#metadataCard { background: white; border-radius: 12px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* leading = new QLabel(icon, _header);
    leading->setFixedSize(32, 32);
    leading->setAlignment(Qt::AlignCenter);
    leading->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px;")
                               .arg(hue.shade100.name(), hue.shade700.name()));
    row->addWidget(leading);
    auto* texts = new QVBoxLayout;
    _title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    texts->addWidget(_title);
    _subtitle->setSpacing(6);
    texts->addLayout(_subtitle);
    row->addLayout(texts, 1);
    auto* arrow = new QLabel(QStringLiteral("▾"), _header);
    arrow->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    row->addWidget(arrow);
    _header->setCursor(Qt::PointingHandCursor);
    column->addWidget(_header);
    _bodyLayout->setContentsMargins(0, 6, 0, 0);
    column->addWidget(_body);
    _body->hide();
}

bool MetadataCard::isExpanded() const { return !_body->isHidden(); }

void MetadataCard::setExpanded(bool expanded) { _body->setVisible(expanded); }

void MetadataCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && _header->geometry().contains(event->pos())) {
        setExpanded(!isExpanded());
    }
}

QWidget* MetadataCard::chipWrap(const QList<std::pair<QString, QString>>& chips,
                                const ExportHue& hue, int spacing) {
    auto* wrap = new QWidget(_body);
    auto* flow = new framework::FlowLayout(spacing, spacing, wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [key, text] : chips) {
        auto* chip = new QLabel(wrap);
        chip->setTextFormat(Qt::RichText);
        chip->setWordWrap(true);
        chip->setMaximumWidth(260);
        chip->setMaximumHeight(chip->fontMetrics().lineSpacing() * 2 + 8);
        chip->setText(QStringLiteral("<b style=\"color:%1\">%2</b>%3")
                          .arg(hue.shade700.name(), key.toHtmlEscaped(), text.toHtmlEscaped()));
        chip->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2;"
                                           " border-radius: 6px; padding: 2px 6px;"
                                           " color: #424242;")
                                .arg(hue.shade50.name(), hue.shade200.name()));
        flow->addWidget(chip);
    }
    return wrap;
}

QWidget* MetadataCard::sectionHeader(const QString& title, const QString& icon,
                                     const ExportHue& hue) {
    auto* header = new QWidget(_body);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 2);
    auto* box = new QLabel(icon, header);
    box->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 4px;"
                                      " padding: 1px 3px;")
                           .arg(ExportStyles::rgba(hue.base, 0.10), hue.shade700.name()));
    row->addWidget(box);
    auto* label = new QLabel(title, header);
    label->setStyleSheet(QStringLiteral("font-weight: bold; color: #424242;"));
    row->addWidget(label);
    row->addStretch(1);
    return header;
}

QLabel* MetadataCard::moreLine(qsizetype more, const QString& noun) {
    auto* line = new QLabel(QStringLiteral("还有 %1 个%2...").arg(more).arg(noun), _body);
    line->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 11px;"));
    return line;
}

TableMetadataCard::TableMetadataCard(const QString& title,
                                     const QList<models::TableHeader>& headers,
                                     const ExportHue& hue, QWidget* parent)
    : MetadataCard(QStringLiteral("☰"), title, hue, parent) {
    subtitleRow()->addWidget(
        new CountBadge(int(headers.size()), QStringLiteral("字段"), hue, this));
    subtitleRow()->addStretch(1);
    if (headers.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("暂无字段信息"), body());
        none->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
        bodyLayout()->addWidget(none);
        return;
    }
    QList<std::pair<QString, QString>> chips;
    for (const auto& header : headers.mid(0, kFieldChips))
        chips.append({header.prop + QStringLiteral(": "), header.label});
    bodyLayout()->addWidget(chipWrap(chips, hue, 6));
}

QuizMetadataCard::QuizMetadataCard(const QString& title, const models::QuizMetadata& metadata,
                                   const ExportHue& hue, QWidget* parent)
    : MetadataCard(QStringLiteral("❓"), title, hue, parent) {
    const ExportHue& orange = ExportHue::orange();
    subtitleRow()->addWidget(
        new CountBadge(int(metadata.quizList.size()), QStringLiteral("题目"), hue, this));
    subtitleRow()->addWidget(
        new CountBadge(int(metadata.dimList.size()), QStringLiteral("维度"), orange, this));
    subtitleRow()->addStretch(1);
    if (!metadata.quizList.isEmpty()) {
        bodyLayout()->addWidget(
            sectionHeader(QStringLiteral("题目列表"), QStringLiteral("?"), hue));
        QList<std::pair<QString, QString>> chips;
        for (const auto& q : metadata.quizList.mid(0, kQuestionChips))
            chips.append({QStringLiteral("[%1] ").arg(q.nodeId), q.text});
        bodyLayout()->addWidget(chipWrap(chips, hue, 8));
        if (metadata.quizList.size() > kQuestionChips) {
            bodyLayout()->addWidget(
                moreLine(metadata.quizList.size() - kQuestionChips, QStringLiteral("题目")));
        }
    }
    if (!metadata.dimList.isEmpty()) {
        bodyLayout()->addWidget(
            sectionHeader(QStringLiteral("维度列表"), QStringLiteral("▦"), orange));
        QList<std::pair<QString, QString>> chips;
        for (const auto& d : metadata.dimList.mid(0, kDimensionChips))
            chips.append({QStringLiteral("[%1] ").arg(d.dimId), d.text});
        bodyLayout()->addWidget(chipWrap(chips, orange, 8));
        if (metadata.dimList.size() > kDimensionChips) {
            bodyLayout()->addWidget(
                moreLine(metadata.dimList.size() - kDimensionChips, QStringLiteral("维度")));
        }
    }
}

FormMetadataCard::FormMetadataCard(const QString& title, const models::FormMetadata& metadata,
                                   const ExportHue& hue, QWidget* parent)
    : MetadataCard(QStringLiteral("📄"), title, hue, parent) {
    subtitleRow()->addWidget(
        new CountBadge(int(metadata.categories.size()), QStringLiteral("分类"), hue, this));
    subtitleRow()->addStretch(1);
    bodyLayout()->addWidget(sectionHeader(QStringLiteral("分类列表"), QStringLiteral("▤"), hue));
    QList<std::pair<QString, QString>> chips;
    for (const auto& c : metadata.categories.mid(0, kCategoryChips)) {
        chips.append({QStringLiteral("[%1] ").arg(c.nodeId),
                      c.text && !c.text->isEmpty() ? *c.text : QStringLiteral("未命名")});
    }
    bodyLayout()->addWidget(chipWrap(chips, hue, 8));
    if (metadata.categories.size() > kCategoryChips) {
        bodyLayout()->addWidget(
            moreLine(metadata.categories.size() - kCategoryChips, QStringLiteral("分类")));
    }
}

}  // namespace client
