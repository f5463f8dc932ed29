#include "client/features/subject/nav_entry_view.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/components/nav_content_item_card.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/widgets/screen_furniture.h"
#include "research/constants/research_phases.h"

namespace client {

namespace {

QWidget* iconRow(const QString& icon, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new QLabel(row);
    glyph->setPixmap(framework::kitIcon(icon, QColor(0xFF9E9E9E), 18).pixmap(18, 18));
    layout->addWidget(glyph);
    layout->addSpacing(5);
    auto* label = new QLabel(text, row);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

QFrame* entryDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 30);"));
    return line;
}

}  // namespace

NavEntryView::NavEntryView(QWidget* block, bool phased, QWidget* parent)
    : QWidget(parent),
      _block(block),
      _phased(phased),
      _strip(new QWidget),
      _categories(new QWidget) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* heading = iconRow(QStringLiteral("timeline"), QStringLiteral("随访阶段"), content);
    column->addWidget(heading);
    auto* headingLine = entryDivider(content);
    column->addWidget(headingLine);
    auto* stripScroll = new QScrollArea(content);
    stripScroll->setFrameShape(QFrame::NoFrame);
    stripScroll->setWidgetResizable(true);
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll->setFixedHeight(44);
    new QHBoxLayout(_strip);
    _strip->layout()->setContentsMargins(0, 0, 0, 0);
    _strip->layout()->setAlignment(Qt::AlignLeft);
    stripScroll->setWidget(_strip);
    column->addWidget(stripScroll);
    column->addSpacing(10);
    for (QWidget* w :
         {heading, static_cast<QWidget*>(headingLine), static_cast<QWidget*>(stripScroll)}) {
        w->setVisible(phased);
    }
    if (_block) column->addWidget(_block);
    new QVBoxLayout(_categories);
    _categories->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_categories);
    // The rows stand at the top at their own heights; aligned to the top instead, the column took
    // its cards' one-column height and spread its rows over it.
    column->addStretch(1);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void NavEntryView::setPhases(const Phases& phases) {
    QStringList texts;
    for (int i = 0; _phased && i < phases.codes.size(); ++i) {
        const QString& code = phases.codes[i];
        const QString date =
            phases.baseTime < 1
                ? QStringLiteral("--")
                : QDateTime::fromMSecsSinceEpoch(
                      research::ResearchPhases::phaseStartTime(code, phases.baseTime))
                      .toString(QStringLiteral("MM-dd"));
        texts.append(code + u' ' + date);
    }
    // The same phases keep their chips, so a chip chosen by a click keeps the keyboard.
    if (texts != chipTexts()) {
        _chips.clear();
        while (QLayoutItem* item = _strip->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < texts.size(); ++i) {
            auto* chip = new QPushButton(texts[i], _strip);
            chip->setCursor(Qt::PointingHandCursor);
            connect(chip, &QPushButton::clicked, this, [this, i] { Q_EMIT phaseChosen(i); });
            static_cast<QHBoxLayout*>(_strip->layout())->addWidget(chip);
            static_cast<QHBoxLayout*>(_strip->layout())->addSpacing(8);
            _chips.append(chip);
        }
    }
    const QColor main = framework::AppColors::mainColor();
    for (int i = 0; i < _chips.size(); ++i) {
        _chips[i]->setStyleSheet(
            i == phases.current
                ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold;"
                                 " font-size: 13px; border-radius: 15px; padding: 6px 12px; }")
                      .arg(main.name())
                : QStringLiteral("QPushButton { background: white; color: grey; font-size: 13px;"
                                 " border: 1px solid rgba(%1, %2, %3, 77); border-radius: 15px;"
                                 " padding: 6px 12px; }")
                      .arg(main.red())
                      .arg(main.green())
                      .arg(main.blue()));
    }
}

QStringList NavEntryView::chipTexts() const {
    QStringList out;
    for (QWidget* chip : _chips) out.append(static_cast<QPushButton*>(chip)->text());
    return out;
}

void NavEntryView::setContent(const Phases& phases, const QList<Category>& categories) {
    setPhases(phases);

    _entryCards.clear();
    QLayout* column = _categories->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (categories.isEmpty()) {
        column->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {}, _categories));
        return;
    }
    for (const Category& category : categories) {
        auto* section = new QWidget(_categories);
        auto* rows = new QVBoxLayout(section);
        rows->setContentsMargins(0, 20, 0, 0);
        rows->addWidget(iconRow(
            QStringLiteral("calendar_month"),
            category.text + QStringLiteral("（%1个）").arg(category.entries.size()), section));
        rows->addWidget(entryDivider(section));
        if (category.entries.isEmpty()) {
            rows->addWidget(new framework::Empty(QStringLiteral("暂无数据"), {}, section));
        } else {
            auto* wrap = new QWidget(section);
            auto* flow = new framework::FlowLayout(10, 10, wrap);
            for (const Entry& entry : category.entries) {
                framework::NavContentItemCardOptions options;
                options.onTap = [this, node = entry.node] { Q_EMIT entryTapped(node); };
                options.buttonText = entry.actionText;
                options.showButton = !entry.actionText.isEmpty();
                options.width = 255;
                options.bgColor = Qt::white;
                options.records = entry.records;
                auto* card = new framework::NavContentItemCard(entry.node, options, wrap);
                flow->addWidget(card);
                _entryCards.append(card);
            }
            rows->addWidget(wrap);
        }
        column->addWidget(section);
    }
}

}  // namespace client
