#include "widgets/agent/clinical/clinical_base_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/flow_layout.h"
#include "framework/widgets/containers.h"
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/common/card_text.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

QString chipSheet(bool selected) {
    return selected ? QStringLiteral(
                          "QLabel { border: 1px solid #438AFF; border-radius: 8px; "
                          "background: rgba(67,138,255,13); color: #438AFF; "
                          "padding: 6px 10px; }")
                    : QStringLiteral(
                          "QLabel { border: 1px solid rgba(158,158,158,51); "
                          "border-radius: 8px; background: white; "
                          "color: rgba(0,0,0,222); padding: 6px 10px; }");
}

// Identity of a suggestion list: copies share their data, a newly made list does not.
bool sameList(const std::optional<QList<QString>>& a, const std::optional<QList<QString>>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || a->constData() == b->constData();
}

}  // namespace

ClinicalBaseCard::ClinicalBaseCard(QString title, QString icon, QString content,
                                   std::optional<QList<QString>> advices, double width,
                                   QWidget* parent)
    : QWidget(parent),
      _titleText(std::move(title)),
      _icon(std::move(icon)),
      _contentText(std::move(content)),
      _advices(std::move(advices)),
      _width(width) {
    rebuild();
}

void ClinicalBaseCard::setCard(QString title, QString icon, QString content,
                               std::optional<QList<QString>> advices) {
    if (!sameList(_advices, advices)) _selected.clear();
    _titleText = std::move(title);
    _icon = std::move(icon);
    _contentText = std::move(content);
    _advices = std::move(advices);
    rebuild();
}

void ClinicalBaseCard::rebuild() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 8);
    _titleRow = new AgentCardTitle(_icon, true, _titleText, {.copyText = _contentText}, column);
    layout->addWidget(_titleRow);

    _content = cardMarkdown(cardFormat(_contentText), [] {
        auto style = cardStyle(15, darkText());
        style.height = 1.6;
        return style;
    }());
    framework::CommonContainerOptions box;
    box.color = QColor(0xF7, 0xF8, 0xFA);
    box.borderColor = QColor(158, 158, 158, 40);
    box.radius = 8;
    box.selected = true;
    box.leftBorder = 1;
    layout->addWidget(new framework::CommonContainer(_content, 0, box, column));

    _quote = nullptr;
    _chips.clear();
    if (_advices && !_advices->isEmpty()) {
        auto* header = new QWidget(column);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        headerRow->addWidget(cardLabel(QStringLiteral("建议："), cardStyle(14, greyText(), 700)));
        headerRow->addStretch(1);
        _quote = new TapLabel(QString(), header);
        _quote->setStyleSheet(QStringLiteral(
            "QLabel { color: #438AFF; background: rgba(67,138,255,20); border-radius: 6px; "
            "padding: 4px 10px; }"));
        connect(_quote, &TapLabel::tapped, this, &ClinicalBaseCard::_submitSelection);
        headerRow->addWidget(_quote);
        layout->addWidget(header);

        auto* chipHost = new QWidget(column);
        auto* flow = new framework::FlowLayout(8, 8, chipHost);
        for (const QString& advice : std::as_const(*_advices)) {
            auto* chip = new TapLabel(advice, chipHost);
            chip->setWordWrap(true);
            connect(chip, &TapLabel::tapped, this, [this, advice] { _toggleSelection(advice); });
            flow->addWidget(chip);
            _chips.append(chip);
        }
        layout->addWidget(chipHost);
    }

    framework::CommonContainerOptions card;
    card.radius = 12;
    card.margin = 0;
    card.borderColor = QColor(158, 158, 158, 26);
    _body = setCardBody(this, _body, new framework::CommonContainer(column, _width, card));
    refreshSelection();
}

void ClinicalBaseCard::refreshSelection() {
    for (TapLabel* chip : std::as_const(_chips)) {
        chip->setStyleSheet(chipSheet(_selected.contains(chip->text())));
    }
    if (!_quote) return;
    _quote->setText(QStringLiteral("“ 引用 (%1)").arg(_selected.size()));
    _quote->setVisible(!_selected.isEmpty());
}

void ClinicalBaseCard::_toggleSelection(const QString& advice) {
    if (!_selected.removeOne(advice)) _selected.append(advice);
    refreshSelection();
}

void ClinicalBaseCard::_submitSelection() {
    if (_selected.isEmpty()) return;
    framework::Application::eventBus().emit(framework::EventType::recordAdviceSelected,
                                            QVariant(QStringList(_selected)));
    _selected.clear();
    refreshSelection();
}

QColor OrderDetectionCard::levelColor(qint64 level) {
    switch (level) {
        case 1:
            return QColor(0x4C, 0xAF, 0x50);
        case 2:
            return QColor(0xFF, 0x98, 0x00);
        case 3:
            return QColor(0xF4, 0x43, 0x36);
        default:
            return QColor(0x9E, 0x9E, 0x9E);
    }
}

QWidget* OrderDetectionCard::build() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 4);
    layout->addWidget(cardLabel(QStringLiteral("医嘱"), cardStyle(14, greyText())));
    layout->addWidget(thinDivider());
    layout->addWidget(cardLabel(_record.order, cardStyle(16, color(), 700)));
    layout->addWidget(cardMarkdown(cardFormat(_record.detection), cardStyle(16, darkText())));
    framework::CommonContainerOptions box;
    box.radius = 0;
    box.noBorder = true;
    return new framework::CommonContainer(column, 0, box);
}

}  // namespace widgets
