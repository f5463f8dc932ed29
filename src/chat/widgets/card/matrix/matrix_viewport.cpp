#include "chat/widgets/card/matrix/matrix_viewport.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "chat/widgets/card/matrix/matrix_input_widget.h"
#include "chat/widgets/card/matrix/matrix_quiz_radio_widget.h"
#include "chat/widgets/card/matrix/matrix_side_nav.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/masonry_grid.h"

namespace chat {

namespace {

constexpr int kNavWidth = 80;
constexpr int kBodyLockMs = 400;
constexpr int kGridItemGap = 20;

QFrame* headerDivider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 25);"));
    return line;
}

int windowWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 1280;
}

}  // namespace

MatrixHeader::MatrixHeader(const QString& title, bool isShowOcr, std::function<void()> onOcr,
                           QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 12);
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("matrixTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: black;"));
    row->addWidget(label, 1);
    if (isShowOcr && onOcr) {
        auto* text = new QLabel(QStringLiteral("OCR识别"));
        QFont small = text->font();
        small.setPixelSize(14);
        small.setBold(true);
        text->setFont(small);
        row->addWidget(text);
        auto* scan = new QToolButton;
        scan->setObjectName(QStringLiteral("matrixOcr"));
        scan->setAutoRaise(true);
        scan->setToolTip(QStringLiteral("OCR识别"));
        scan->setIcon(framework::kitIcon(QStringLiteral("image_search"),
                                         framework::AppColors::mainColor(), 24));
        scan->setIconSize(QSize(24, 24));
        connect(scan, &QToolButton::clicked, this, [onOcr] { onOcr(); });
        row->addWidget(scan);
    }
}

MatrixViewport::MatrixViewport(models::MatrixMessage message, QList<MatrixSlot>* answers,
                               Options options, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _answers(answers),
      _options(std::move(options)),
      _bodyLockedUntil(QDate(0, 1, 1).startOfDay()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

bool MatrixViewport::showsSideNav() const {
    if (_message.info.layoutMode == 1 || _valid.size() < 4) return false;
    return _options.isDesktop;
}

void MatrixViewport::setMessage(models::MatrixMessage message) {
    const bool sameCount = message.info.items.size() == _message.info.items.size();
    // The same questions again (the card redrawn with recognised answers): new controls would
    // drop what the user chose, and the date, slider and breath controls would overwrite it.
    const bool sameQuestions = message.info.toJson() == _message.info.toJson();
    _message = std::move(message);
    if (!sameCount) _currentIndex = 0;
    if (sameQuestions) {
        refreshControls();
        return;
    }
    rebuild();
}

void MatrixViewport::refreshControls() {
    const MatrixAnswerLookup answers(_answers);
    for (int i = 0; i < _controls.size(); ++i) {
        models::BaseNodeData* node = _controls[i] ? _message.info.items[i].info() : nullptr;
        if (auto* input = qobject_cast<MatrixInputWidget*>(_controls[i])) {
            input->rebuild(answers.category(node->nodeId));
        } else if (auto* radio = qobject_cast<MatrixQuizRadioWidget*>(_controls[i])) {
            radio->rebuild(*static_cast<models::QuizRadioNodeData*>(node),
                           answers.quiz(node->nodeId));
        }
    }
}

void MatrixViewport::rebuild() {
    _valid = matrixValidItems(_message.info);
    const int scrolled = _scroll ? _scroll->verticalScrollBar()->value() : 0;
    if (_body) {
        _body->hide();
        _body->deleteLater();
    }
    _nav = nullptr;
    _scroll = nullptr;
    _list = nullptr;
    _controls = QList<QWidget*>(_message.info.items.size(), nullptr);
    _body = new QWidget(this);
    layout()->addWidget(_body);
    const MatrixAnswerLookup answers(_answers);
    auto* header = new MatrixHeader(_message.info.text, _message.info.isShowOcr, _options.onOcr);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    QWidget* content = nullptr;
    if (_message.info.layoutMode == 1) {
        content = new QWidget;
        auto* grid = new framework::MasonryGrid((windowWidth() + 2) / 3, 0, content);
        grid->setObjectName(QStringLiteral("matrixGrid"));
        for (const int item : _valid) {
            QWidget* control = buildMatrixItemControl(_message.info.items[item], answers);
            _controls[item] = control;
            if (!control) continue;
            auto* cell = new QWidget;
            auto* cellLayout = new QVBoxLayout(cell);
            cellLayout->setContentsMargins(0, 0, 0, kGridItemGap);
            cellLayout->addWidget(control);
            grid->addWidget(cell);
        }
    } else {
        column->addWidget(headerDivider());
        column->addSpacing(10);
        _list = new MatrixQuestionList(_message, answers, 24);
        for (const int item : _valid) _controls[item] = _list->rowOf(item);
        content = _list;
    }
    if (_options.bounded) {
        _scroll = new QScrollArea;
        _scroll->setObjectName(QStringLiteral("matrixBody"));
        _scroll->setFrameShape(QFrame::NoFrame);
        _scroll->setWidgetResizable(true);
        _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _scroll->setWidget(content);
        column->addWidget(_scroll, 1);
        if (_list) {
            connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    &MatrixViewport::onBodyScroll);
        }
    } else {
        column->addWidget(content);
    }

    if (showsSideNav()) {
        auto* row = new QHBoxLayout(_body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        _nav = new MatrixSideNav(
            int(_valid.size()), _currentIndex, [this](int index) { onNavItemTap(index); },
            kNavWidth);
        row->addWidget(_nav);
        row->addLayout(column, 1);
    } else {
        _body->setLayout(column);
    }
    _body->show();
    if (_scroll) _scroll->verticalScrollBar()->setValue(scrolled);
}

void MatrixViewport::onNavItemTap(int index) {
    _currentIndex = index;
    _bodyLockedUntil = QDateTime::currentDateTime().addMSecs(kBodyLockMs);
    scrollBodyTo(index);
    if (_nav) _nav->setCurrent(index);
}

void MatrixViewport::scrollBodyTo(int index) {
    if (index < 0 || index >= _valid.size() || !_scroll || !_list) return;
    QWidget* row = _list->rowOf(_valid[index]);
    if (!row || !row->isVisible()) return;
    const int top = row->mapTo(_list, QPoint(0, 0)).y();
    auto* animation = new QPropertyAnimation(_scroll->verticalScrollBar(), "value", this);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(std::min(top, _scroll->verticalScrollBar()->maximum()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MatrixViewport::onBodyScroll() {
    if (isBodyLocked() || !showsSideNav()) return;
    const std::optional<int> closest = findClosestItemIndex();
    if (!closest || *closest == _currentIndex) return;
    _currentIndex = *closest;
    if (_nav) _nav->setCurrent(_currentIndex);
}

std::optional<int> MatrixViewport::findClosestItemIndex() const {
    if (_valid.isEmpty() || !_scroll || !_list) return std::nullopt;
    QWidget* viewport = _scroll->viewport();
    const int top = viewport->mapToGlobal(QPoint(0, 0)).y();
    std::optional<int> best;
    int bestDistance = 0;
    for (int k = 0; k < _valid.size(); ++k) {
        QWidget* row = _list->rowOf(_valid[k]);
        if (!row || !row->isVisible()) continue;
        const int distance = std::abs(row->mapToGlobal(QPoint(0, 0)).y() - top);
        if (!best || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best.value_or(0);
}

}  // namespace chat
