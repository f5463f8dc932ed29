// The scoring bench's widgets: the dimension column and the result tabs.

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/features/common/expandable_text.h"
#include "client/features/review/components/review_card_column.h"
#include "client/features/review/components/review_labels.h"
#include "client/features/review/components/review_record_cards.h"
#include "client/features/review/scoring/scoring_bench.h"
#include "client/features/review/scoring/scoring_record_selection.h"
#include "framework/constants/app_colors.h"
#include "framework/constants/code_labels.h"
#include "framework/platform/term_highlight_text.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"

namespace client {

namespace {

const QString kScoringNote = QStringLiteral(
    "注1：主诉/现病史，评分维度，选[是] +1 分，选[否] +0 分，请对所有维度评分\n"
    "注2：选中某评分维度后，建议选中相关病历文本，并保存，一个维度可保存多条相关文本");

// A card that reports a tap on itself.
class ItemTapCard : public QFrame {
public:
    explicit ItemTapCard(std::function<void()> onTap) : _onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && _onTap) _onTap();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> _onTap;
};

// The result columns' items; a card's height is guessed until it is measured.
constexpr int kResultCard = 0;
constexpr int kResultPlaceholder = 1;
constexpr int kResultRefresh = 2;
constexpr int kResultCardEstimate = 120;

// The control holding the focus inside `content`, named by the focus scope of its item or
// heading and its own name, so that its twin in a rebuilt column can take the focus back.
QString focusKeyIn(const QWidget* content) {
    const QWidget* focused = QApplication::focusWidget();
    if (!content || !focused || !content->isAncestorOf(focused)) return {};
    for (const QWidget* w = focused; w && w != content; w = w->parentWidget()) {
        const QVariant scope = w->property("focusScope");
        if (scope.isValid()) return scope.toString() + u'/' + focused->objectName();
    }
    return {};
}

void focusKeyed(QWidget* content, const QString& key) {
    if (key.isEmpty()) return;
    const QString scope = key.section(u'/', 0, 0);
    const QString name = key.section(u'/', 1);
    for (QWidget* w : content->findChildren<QWidget*>()) {
        if (w->property("focusScope").toString() != scope) continue;
        QWidget* target = w->objectName() == name ? w : w->findChild<QWidget*>(name);
        if (target) target->setFocus(Qt::OtherFocusReason);
        return;
    }
}

QScrollArea* benchScroll() {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

}  // namespace

QWidget* ScoringBench::buildDimensionColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* headingBox = new QWidget;
    auto* headingColumn = new QVBoxLayout(headingBox);
    _heading =
        plainLabel(QString(), QStringLiteral("font-weight: bold; color: %1;").arg(mainColorName()));
    headingColumn->addWidget(_heading);
    headingColumn->addWidget(mainDivider());
    layout->addWidget(new framework::CommonContainer(headingBox, -1));

    _dimensionScroll = benchScroll();
    QColor faint = framework::AppColors::mainColor();
    faint.setAlphaF(0.2);
    layout->addWidget(
        new framework::BorderContainer(_dimensionScroll, {.color = faint, .width = std::nullopt}),
        1);

    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    auto* summaryRow = new QHBoxLayout;
    _expand = new QToolButton;
    _expand->setAutoRaise(true);
    connect(_expand, &QToolButton::clicked, this, [this] { setExpanded(!_expanded); });
    summaryRow->addWidget(_expand);
    _summary = plainLabel(QString(), QStringLiteral("color: %1;").arg(mainColorName()));
    summaryRow->addWidget(_summary, 1);
    footerColumn->addLayout(summaryRow);
    _sectionView = new framework::TermHighlightText;
    _sectionView->setMinimumHeight(120);
    _sectionCard = new framework::BorderContainer(_sectionView, {.width = std::nullopt});
    footerColumn->addWidget(_sectionCard);
    _note = plainLabel(kScoringNote, QStringLiteral("color: grey;"));
    _note->setWordWrap(true);
    footerColumn->addWidget(_note);
    layout->addWidget(new framework::CommonContainer(footer, -1));
    return column;
}

QWidget* ScoringBench::buildResults() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    _tabs = new QTabBar;
    _tabs->addTab(QStringLiteral("专家评分记录"));
    _tabs->addTab(QStringLiteral("AI评分结果"));
    layout->addWidget(_tabs);
    _tabPages = new QStackedWidget;
    _expertGrid = reviewCardColumn(
        [this](const framework::KeyedCards::Entry& entry) { return expertItem(entry); },
        kResultCardEstimate);
    _automaticGrid = reviewCardColumn(
        [this](const framework::KeyedCards::Entry& entry) -> QWidget* {
            if (entry.kind == kResultPlaceholder)
                return new framework::Empty(QStringLiteral("暂无AI评分数据"));
            return new ScoringAutomaticCard(_automatics[entry.source]);
        },
        kResultCardEstimate);
    _tabPages->addWidget(_expertGrid);
    _tabPages->addWidget(_automaticGrid);
    layout->addWidget(_tabPages, 1);
    connect(_tabs, &QTabBar::currentChanged, this, [this](int index) {
        _tabPages->setCurrentIndex(index);
        if (index == 1) refreshAutomaticScoring();
    });
    return box;
}

void ScoringBench::setExpanded(bool expanded) {
    _expanded = expanded;
    rebuildDimensions();
}

QWidget* ScoringBench::dimensionList() const { return _dimensionScroll->widget(); }

void ScoringBench::rebuild() {
    rebuildDimensions();
    rebuildResults();
}

void ScoringBench::rebuildDimensions() {
    _heading->setText(QStringLiteral("【") + framework::RecordProp::toName(_prop) +
                      QStringLiteral("】评分维度"));
    const int scrolled = _dimensionScroll->verticalScrollBar()->value();
    _passageEditor = nullptr;
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setAlignment(Qt::AlignTop);
    const auto& dims = dimensions();
    if (dims.isEmpty()) {
        list->addWidget(new QLabel(QStringLiteral("无评分配置")), 1, Qt::AlignCenter);
    }
    for (int d = 0; d < dims.size(); ++d) {
        const auto& dim = dims[d];
        const bool open = _openDimensions.contains(dim.dimIndex);
        auto* tile = new QFrame;
        tile->setObjectName(QStringLiteral("dimension"));
        tile->setStyleSheet(open ? QString() : QStringLiteral("#dimension { background: white; }"));
        auto* tileColumn = new QVBoxLayout(tile);
        auto* header = new QToolButton;
        header->setObjectName(QStringLiteral("dimensionHeader"));
        header->setProperty("focusScope", QStringLiteral("dimension:%1").arg(dim.dimIndex));
        header->setAutoRaise(true);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        header->setText(dim.title + QLatin1Char('\n') + dimensionSubtitle(dim));
        header->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(mainColorName()));
        const qint64 dimIndex = dim.dimIndex;
        const auto toggle = [this, dimIndex] {
            if (!_openDimensions.remove(dimIndex)) _openDimensions.insert(dimIndex);
            rebuildDimensions();
        };
        connect(header, &QToolButton::clicked, this, toggle);
        // The whole width of the heading opens and closes the tile, not the label alone.
        auto* headerRow = new ItemTapCard(toggle);
        auto* headerLayout = new QHBoxLayout(headerRow);
        headerLayout->setContentsMargins(0, 0, 0, 0);
        headerLayout->addWidget(header);
        headerLayout->addStretch(1);
        tileColumn->addWidget(headerRow);
        if (open) {
            for (int i = 0; i < dim.items.size(); ++i) tileColumn->addWidget(itemCard(d, i));
        }
        list->addWidget(tile);
    }
    // The old items may be running the click that rebuilt them: they go once it returned.
    // A control chosen from the keyboard hands the focus to its twin.
    const QString focusKey = focusKeyIn(_dimensionScroll->widget());
    if (QWidget* old = _dimensionScroll->takeWidget()) old->deleteLater();
    _dimensionScroll->setWidget(content);
    focusKeyed(content, focusKey);
    _dimensionScroll->verticalScrollBar()->setValue(scrolled);

    _expand->setArrowType(_expanded ? Qt::DownArrow : Qt::UpArrow);
    _summary->setText(manualScoreDesc());
    _sectionView->setText(_sectionText);
    _sectionView->setTerms(_markedTerms);
    _sectionCard->setVisible(_expanded && !_sectionText.isEmpty());
    _note->setVisible(_expanded);
}

QWidget* ScoringBench::itemCard(int d, int n) {
    const auto& item = dimensions()[d].items[n];
    const bool selected = item.key() == _selectedItemKey;
    auto* card = new ItemTapCard([this, d, n] { tapItem(d, n); });
    card->setObjectName(QStringLiteral("scoringItem"));
    card->setProperty("focusScope", QStringLiteral("item:") + item.key());
    card->setStyleSheet(QStringLiteral("#scoringItem { background: white; border-radius: 6px; "
                                       "border: %1; }")
                            .arg(selected ? QStringLiteral("2px solid ") + mainColorName()
                                          : QStringLiteral("1px solid #eeeeee")));
    auto* column = new QVBoxLayout(card);
    auto* title = plainLabel(QString::number(item.itemIndex) + QStringLiteral(". ") + item.text,
                             QStringLiteral("color: black; font-weight: 500;"));
    title->setWordWrap(true);
    column->addWidget(title);

    auto* row = new QHBoxLayout;
    auto* yes = new QRadioButton(QStringLiteral("是"));
    auto* no = new QRadioButton(QStringLiteral("否"));
    yes->setObjectName(QStringLiteral("yes"));
    no->setObjectName(QStringLiteral("no"));
    for (QRadioButton* radio : {yes, no}) radio->setAutoExclusive(false);
    // "是" gives the item its weight, which may be more than 1.
    yes->setChecked(item.result > 0);
    no->setChecked(item.result == 0);
    yes->setStyleSheet(QStringLiteral("color: %1;").arg(mainColorName()));
    no->setStyleSheet(QStringLiteral("color: grey;"));
    connect(yes, &QRadioButton::clicked, this, [this, d, n] { chooseVerdict(d, n, true); });
    connect(no, &QRadioButton::clicked, this, [this, d, n] { chooseVerdict(d, n, false); });
    row->addWidget(yes);
    row->addWidget(no);
    row->addStretch();
    if (item.required) {
        row->addWidget(
            plainLabel(QStringLiteral("（注：建议选中相关内容）"), QStringLiteral("color: grey;")));
    }
    QLabel* mark = nullptr;
    if (item.result == 0) {
        mark = plainLabel(QStringLiteral("+") + realText(0), QStringLiteral("color: grey;"));
    } else if (item.result > 0) {
        mark = plainLabel(QStringLiteral("+") + realText(item.result),
                          QStringLiteral("color: %1;").arg(mainColorName()));
    } else {
        mark = plainLabel(QStringLiteral("?"), QStringLiteral("color: red;"));
    }
    mark->setObjectName(QStringLiteral("verdict"));
    QFont big = mark->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    mark->setFont(big);
    row->addWidget(mark);
    column->addLayout(row);

    if (_editing && !_passage.isEmpty() && selected) {
        auto* editRow = new QHBoxLayout;
        _passageEditor = new QLineEdit(_passage);
        _passageEditor->setStyleSheet(
            QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid %1; }")
                .arg(mainColorName()));
        connect(_passageEditor, &QLineEdit::textChanged, this,
                [this](const QString& text) { _passage = text; });
        editRow->addWidget(_passageEditor, 1);
        auto* save = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                     QStringLiteral("保存"));
        auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                       QStringLiteral("取消"));
        save->setObjectName(QStringLiteral("savePassage"));
        cancel->setObjectName(QStringLiteral("cancelPassage"));
        connect(save, &QPushButton::clicked, this, &ScoringBench::savePassage);
        connect(cancel, &QPushButton::clicked, this, &ScoringBench::cancelPassage);
        editRow->addWidget(save);
        editRow->addWidget(cancel);
        column->addLayout(editRow);
    }
    for (const QString& passage : item.inputs) {
        auto* passageRow = new QHBoxLayout;
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("deletePassage"));
        remove->setAutoRaise(true);
        remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        connect(remove, &QToolButton::clicked, this,
                [this, d, n, passage] { deletePassage(d, n, passage); });
        passageRow->addWidget(remove, 0, Qt::AlignTop);
        auto* text = new ExpandableText(
            passage, 1, {.expand = QStringLiteral("更多"), .collapse = QStringLiteral("收回")});
        text->setTextColor(Qt::gray);
        passageRow->addWidget(text, 1);
        column->addLayout(passageRow);
    }
    return card;
}

QWidget* ScoringBench::expertItem(const framework::KeyedCards::Entry& entry) {
    if (entry.kind == kResultPlaceholder)
        return new framework::Empty(QStringLiteral("暂无专家评分数据"));
    if (entry.kind == kResultCard) {
        return new ScoringManualCard(_experts[entry.source], _services.api,
                                     [this] { refreshScoring(); });
    }
    auto* refreshBar = new QWidget;
    auto* refreshRow = new QHBoxLayout(refreshBar);
    refreshRow->setContentsMargins(0, 0, 0, 0);
    refreshRow->addStretch();
    auto* refresh =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("刷新"));
    refresh->setObjectName(QStringLiteral("refreshScorings"));
    setTextButtonLook(refresh);
    connect(refresh, &QPushButton::clicked, this, &ScoringBench::refreshScoring);
    refreshRow->addWidget(refresh);
    return refreshBar;
}

void ScoringBench::rebuildResults() {
    const quint64 revision = ++_resultsShown;
    // The refresh bar keeps one revision, so a reload it asked for leaves it (and its focus) be.
    QList<framework::KeyedCards::Entry> experts{{QStringLiteral("refresh"), 0, kResultRefresh, -1}};
    QList<framework::KeyedCards::Entry> automatics;
    const auto fill = [revision](QList<framework::KeyedCards::Entry>& entries, qsizetype count) {
        if (count == 0) entries.append({QStringLiteral("none"), 0, kResultPlaceholder, -1});
        for (qsizetype i = 0; i < count; ++i)
            entries.append({QString::number(i), revision, kResultCard, i});
    };
    fill(experts, _experts.size());
    fill(automatics, _automatics.size());
    reviewCards(_expertGrid)->setEntries(std::move(experts));
    reviewCards(_automaticGrid)->setEntries(std::move(automatics));
}

void ScoringBench::scrollDimensionsToTop() {
    auto* animation = new QPropertyAnimation(_dimensionScroll->verticalScrollBar(), "value", this);
    animation->setDuration(500);
    animation->setEndValue(0);
    animation->setEasingCurve(QEasingCurve::InQuad);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace client
