#include "quintarel/widgets/work_note_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "quintarel/models/memory_sections.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/memory_section_color.h"

namespace quintarel {

namespace {

const QColor kNoteLightGrey = QColor::fromRgba(0xFFBDBDBD);

// The 40 px rail: the section's dot 12 px from the top and, unless last, a line below it.
QWidget* noteRail(const QColor& color, bool line, QWidget* parent) {
    auto* rail = new QWidget(parent);
    rail->setFixedWidth(40);
    auto* column = new QVBoxLayout(rail);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    auto* dot = new QLabel(rail);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(color.name()));
    column->addWidget(dot, 0, Qt::AlignHCenter);
    if (line) {
        auto* stroke = new QFrame(rail);
        stroke->setObjectName(QStringLiteral("noteRailLine"));
        stroke->setFixedWidth(1);
        stroke->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
        column->addWidget(stroke, 1, Qt::AlignHCenter);
    } else {
        column->addStretch(1);
    }
    return rail;
}

}  // namespace

WorkNotePreview::WorkNotePreview(std::shared_ptr<MurnAssetStore> assets,
                                 std::function<void()> openAll, QWidget* parent)
    : QWidget(parent), _assets(std::move(assets)) {
    setObjectName(QStringLiteral("workNotePreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->addWidget(
        hubText(QStringLiteral("工作笔记预览"), 15, QColor::fromRgba(0xFF212121), 600, this));
    title->addStretch(1);
    _openAll = new QPushButton(QStringLiteral("查看全部"), this);
    _openAll->setObjectName(QStringLiteral("noteOpenAll"));
    _openAll->setFlat(true);
    _openAll->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;}")
                                .arg(framework::AppColors::mainColor().name()));
    connect(_openAll, &QPushButton::clicked, this, [openAll = std::move(openAll)] {
        if (openAll) openAll();
    });
    title->addWidget(_openAll);
    column->addLayout(title);
    _card = new QWidget(this);
    _card->setObjectName(QStringLiteral("noteCard"));
    _card->setAttribute(Qt::WA_StyledBackground);
    _card->setStyleSheet(
        QStringLiteral("#noteCard{background:white;border:1px solid #E5E7EB;border-radius:12px;}"));
    _content = new QVBoxLayout(_card);
    _content->setContentsMargins(8, 0, 14, 0);
    _content->setSpacing(0);
    column->addWidget(_card);
    if (_assets)
        connect(_assets.get(), &MurnAssetStore::memoryContentChanged, this,
                &WorkNotePreview::refresh);
    refresh();
}

QStringList WorkNotePreview::shownTexts() const { return _shown; }

void WorkNotePreview::refresh() {
    while (QLayoutItem* item = _content->takeAt(0)) {
        if (QWidget* old = item->widget()) old->deleteLater();
        delete item;
    }
    _emptyView = nullptr;
    _more = nullptr;
    _shown.clear();
    _railLines = 0;
    const QString text = _assets ? _assets->memoryContent() : QString();
    // A file that still holds only its initial text (a placeholder comment) has no notes yet.
    if (!MurnAssetStore::hasRealContent(text)) {
        _emptyView = new QWidget(_card);
        _emptyView->setObjectName(QStringLiteral("noteEmpty"));
        auto* empty = new QVBoxLayout(_emptyView);
        empty->setContentsMargins(0, 24, 0, 24);
        empty->addWidget(hubIcon(QStringLiteral("notes"), kNoteLightGrey, 28, _emptyView), 0,
                         Qt::AlignHCenter);
        empty->addWidget(hubText(QStringLiteral("笔记为空"), 12, kNoteLightGrey, 400, _emptyView),
                         0, Qt::AlignHCenter);
        empty->addWidget(hubText(QStringLiteral("与助理对话后，工作笔记会自动积累"), 12,
                                 kNoteLightGrey, 400, _emptyView),
                         0, Qt::AlignHCenter);
        _content->addWidget(_emptyView);
        return;
    }
    const QList<MemoryEntry> entries = parseStructuredMemory(text);
    const qsizetype shown = std::min<qsizetype>(entries.size(), kShownNotes);
    for (qsizetype i = 0; i < shown; ++i) {
        const MemoryEntry& entry = entries[i];
        const bool last = i + 1 == shown;
        const QColor color = memorySectionColor(entry.section);
        auto* item = new QWidget(_card);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(noteRail(color, !last, item));
        if (!last) ++_railLines;
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 8, 0, last ? 16 : 12);
        texts->setSpacing(4);
        texts->addWidget(hubPill(memorySectionLabel(entry.section), color, 0.08, 12, 600, 6, item),
                         0, Qt::AlignLeft);
        framework::ElidedLabel* body =
            hubElided(entry.text, 2, 12, QColor::fromRgba(0xFF424242), 400, item);
        body->setObjectName(QStringLiteral("noteText"));
        texts->addWidget(body);
        row->addLayout(texts, 1);
        _content->addWidget(item);
        _shown.append(entry.text);
    }
    if (entries.size() > kShownNotes) {
        _more = hubText(QStringLiteral("还有 ") + QString::number(entries.size() - kShownNotes) +
                            QStringLiteral(" 条笔记未显示"),
                        12, QColor::fromRgba(0xFF9E9E9E), 400, _card);
        _more->setObjectName(QStringLiteral("noteMore"));
        _more->setContentsMargins(12, 8, 0, 8);
        _content->addWidget(_more);
    }
}

}  // namespace quintarel
