#include "client/features/subject/unified_record_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/selection_area.h"
#include "framework/theme/text_style.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/decorated_box.h"
#include "widgets/markdown/drisk_markdown.h"

namespace client {

namespace {

QFrame* hairline(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 40);"));
    return line;
}

QLabel* greyText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: grey; font-size: 14px;"));
    return label;
}

widgets::DriskMarkdown* markdownView(const QString& text, const QColor& colour, QWidget* parent) {
    auto* view = new widgets::DriskMarkdown(parent);
    view->setStyle(framework::TextStyle{.color = colour, .size = 16});
    view->setContent(text);
    return view;
}

}  // namespace

UnifiedRecordCard::UnifiedRecordCard(double width, QWidget* parent)
    : QWidget(parent),
      _tag(new QLabel),
      _title(new framework::ElidedLabel(QString(), 1)),
      _time(new QLabel),
      _divider(new QWidget),
      _bodyRow(new QWidget),
      _body(nullptr),
      _detail(new QPushButton(QStringLiteral("详情"))) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    _tag->setObjectName(QStringLiteral("tag"));
    _title->setObjectName(QStringLiteral("title"));
    _time->setObjectName(QStringLiteral("time"));
    _time->setStyleSheet(QStringLiteral("color: grey; font-size: 14px;"));
    head->addWidget(_tag);
    head->addSpacing(8);
    head->addWidget(_title, 1);
    head->addSpacing(8);
    head->addWidget(_time);
    column->addLayout(head);
    auto* dividerColumn = new QVBoxLayout(_divider);
    dividerColumn->setContentsMargins(0, 7, 0, 8);
    dividerColumn->addWidget(hairline(_divider));
    column->addWidget(_divider);
    auto* bodyLayout = new QHBoxLayout(_bodyRow);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(8);
    _detail->setObjectName(QStringLiteral("detail"));
    _detail->setMinimumSize(60, 30);
    _detail->setStyleSheet(QStringLiteral("font-size: 12px;"));
    bodyLayout->addWidget(_detail, 0, Qt::AlignBottom);
    column->addWidget(_bodyRow);
    // The card's texts can be selected and copied.
    new framework::SelectionArea(_bodyRow);
    auto* box = new framework::CommonContainer(inner, width, {}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    if (width > 0) setFixedWidth(int(width));
    connect(_detail, &QPushButton::clicked, this, &UnifiedRecordCard::detailRequested);
    setContent({});
}

QLabel* UnifiedRecordCard::titleLabel() const { return _title; }

bool UnifiedRecordCard::hasHeightForWidth() const { return layout()->hasHeightForWidth(); }

int UnifiedRecordCard::heightForWidth(int width) const {
    // A card without a body has nothing that wraps, and its layout no height for a width.
    const int height = layout()->totalHeightForWidth(width);
    return height >= 0 ? height : layout()->totalSizeHint().height();
}

void UnifiedRecordCard::setContent(const HospitalCardContent& content) {
    // A markdown body of another record reuses its view: rebuilding one costs a scroll frame.
    const bool sameShape =
        _body && content.body == _content.body && content.heading == _content.heading &&
        content.doctor == _content.doctor && content.textColor == _content.textColor &&
        content.text.isEmpty() == _content.text.isEmpty();
    const bool rebuild = !sameShape || (content.text != _content.text && !_markdown);
    _content = content;
    if (!rebuild && _markdown && _markdown->content() != content.text) {
        _markdown->setContent(content.text);
    }
    _tag->setText(content.tag);
    const QColor tag = content.tagColor.isValid() ? content.tagColor : QColor(Qt::gray);
    _tag->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; padding: 1px 4px;"
                                       "background: %2; border: 1px solid %3; border-radius: 4px;")
                            .arg(tag.name(QColor::HexArgb),
                                 framework::colorWithOpacity(tag, 0.1).name(QColor::HexArgb),
                                 framework::colorWithOpacity(tag, 0.5).name(QColor::HexArgb)));
    _title->setFullText(content.title);
    _title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; color: %1;")
                              .arg(content.titleColor.name(QColor::HexArgb)));
    _time->setText(content.time);
    const bool hasBody = content.body != HospitalCardContent::Body::none;
    _divider->setVisible(hasBody);
    _bodyRow->setVisible(hasBody);
    _detail->setVisible(hasBody && content.detail);
    if (rebuild) buildBody();
    updateGeometry();
}

void UnifiedRecordCard::buildBody() {
    delete _body;
    _markdown = nullptr;
    _body = new QWidget(_bodyRow);
    _body->setObjectName(QStringLiteral("body"));
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Top only: aligned left too, each line would be given its narrowest width, and a
    // record's headings broke after two characters.
    column->setAlignment(Qt::AlignTop);
    const HospitalCardContent& c = _content;
    const auto doctorLine = [&] {
        if (c.doctor) column->addWidget(greyText(QStringLiteral("医生: ") + *c.doctor, _body));
    };
    switch (c.body) {
        case HospitalCardContent::Body::none:
            break;
        case HospitalCardContent::Body::note:
            column->addWidget(greyText(c.text, _body));
            break;
        case HospitalCardContent::Body::markdown:
            _markdown = markdownView(c.text, c.textColor, _body);
            column->addWidget(_markdown);
            break;
        case HospitalCardContent::Body::exam: {
            auto* heading = new QLabel(c.heading, _body);
            heading->setObjectName(QStringLiteral("heading"));
            heading->setTextFormat(Qt::PlainText);
            heading->setWordWrap(true);
            heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
            column->addWidget(heading);
            column->addWidget(hairline(_body));
            _markdown = markdownView(c.text, c.textColor, _body);
            column->addWidget(_markdown);
            doctorLine();
            break;
        }
        case HospitalCardContent::Body::test:
            doctorLine();
            if (!c.text.isEmpty()) {
                column->addWidget(hairline(_body));
                _markdown = markdownView(c.text, c.textColor, _body);
                column->addWidget(_markdown);
            }
            break;
    }
    static_cast<QHBoxLayout*>(_bodyRow->layout())->insertWidget(0, _body, 1);
}

}  // namespace client
