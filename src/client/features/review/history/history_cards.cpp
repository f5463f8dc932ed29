#include "client/features/review/history/history_cards.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>

#include "client/features/review/components/review_labels.h"
#include "framework/widgets/containers.h"

namespace client {

namespace {

// One line, cut with an ellipsis at the label's width.
class OneLineLabel : public QLabel {
public:
    OneLineLabel(QString text, const QString& style) : _full(std::move(text)) {
        setTextFormat(Qt::PlainText);
        setStyleSheet(style);
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setText(_full);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        QString shown = _full;
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        setText(fontMetrics().elidedText(shown, Qt::ElideRight, width()));
    }

private:
    QString _full;
};

QString noneIfAbsent(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("无");
}

QWidget* historyCarded(QWidget* content) { return new framework::CommonContainer(content, -1); }

QVBoxLayout* historyCardColumn(QWidget* owner, QWidget** content) {
    *content = new QWidget;
    auto* column = new QVBoxLayout(*content);
    column->setAlignment(Qt::AlignTop);
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(historyCarded(*content));
    return column;
}

const QString kHistoryBold = QStringLiteral("font-weight: bold;");
const QString kHistoryGrey = QStringLiteral("color: grey;");

}  // namespace

ScoringHistoryCard::ScoringHistoryCard(const DwdScoringManual& scoring, QWidget* parent)
    : QWidget(parent) {
    QWidget* content = nullptr;
    QVBoxLayout* column = historyCardColumn(this, &content);
    column->addWidget(new OneLineLabel(
        QString::number(scoring.tableId) + QLatin1Char('.') + scoring.empi, kHistoryBold));
    column->addWidget(new OneLineLabel(noneIfAbsent(scoring.input), kHistoryGrey));
    column->addWidget(new OneLineLabel(noneIfAbsent(scoring.output), kHistoryGrey));
    column->addWidget(new OneLineLabel(scoring.createTimeStr(), kHistoryGrey));
}

DialogHistoryCard::DialogHistoryCard(const DwdRecordInquiry& turn, QWidget* parent)
    : QWidget(parent), _wholeOutput(noneIfAbsent(turn.output)) {
    QWidget* content = nullptr;
    QVBoxLayout* column = historyCardColumn(this, &content);
    column->addWidget(new OneLineLabel(QString::number(turn.tableId) + QLatin1Char('.') + turn.empi,
                                       kHistoryBold));
    column->addWidget(new OneLineLabel(noneIfAbsent(turn.input), kHistoryGrey));
    _output = new OneLineLabel(_wholeOutput, kHistoryGrey);
    _output->setCursor(Qt::PointingHandCursor);
    _output->installEventFilter(this);
    column->addWidget(_output);
    column->addWidget(new OneLineLabel(QDateTime::fromMSecsSinceEpoch(turn.createTime)
                                           .toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                       kHistoryGrey));
}

void DialogHistoryCard::showOutput() {
    QToolTip::showText(_output->mapToGlobal(QPoint(0, _output->height())),
                       QStringLiteral("<div style='background:%1;color:white;'>%2</div>")
                           .arg(mainColorName(), _wholeOutput.toHtmlEscaped()),
                       _output);
}

bool DialogHistoryCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _output && event->type() == QEvent::MouseButtonRelease) showOutput();
    return QWidget::eventFilter(watched, event);
}

}  // namespace client
