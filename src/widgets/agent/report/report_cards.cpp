#include "widgets/agent/report/report_cards.h"

#include <QHBoxLayout>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

// A band in the main colour with rounded corners around `content`.
QWidget* mainBand(QWidget* content, framework::CornerRadii radii) {
    framework::BoxDecoration d;
    d.fill = [] { return framework::AppColors::mainColor(); };
    d.radii = radii;
    d.padding = QMargins(12, 8, 12, 8);
    return new framework::DecoratedBox(content, d);
}

// A scroll area as high as its content up to `limit`.
class CappedScrollArea : public QScrollArea {
public:
    explicit CappedScrollArea(int limit) : _limit(limit) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QWidget* inner = widget();
        if (!inner) return 0;
        const int content =
            inner->hasHeightForWidth() ? inner->heightForWidth(width) : inner->sizeHint().height();
        return qMin(_limit, content);
    }
    QSize sizeHint() const override {
        const int w = width() > 0 ? width() : 400;
        return {w, heightForWidth(w)};
    }

private:
    int _limit;
};

}  // namespace

DataInsightCard::DataInsightCard(const models::DataInsight& record, QWidget* parent)
    : QWidget(parent), _contentController(new QTextDocument(this)) {
    _contentController->setDocumentLayout(new QPlainTextDocumentLayout(_contentController));
    _contentController->setPlainText(record.content);

    auto* column = cardColumn(this, 0);
    auto* band = new QWidget;
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(0, 0, 0, 0);
    bandRow->addWidget(
        elidedCardLabel(QStringLiteral("数据洞察"), cardStyle(16, Qt::white, 500), 1), 1);
    _edit = new QPushButton(QStringLiteral("编辑"), band);
    _edit->setMinimumSize(50, 28);
    _edit->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font-size: 12px; background: rgba(255,255,255,51); "
        "border: none; border-radius: 6px; padding: 0 10px; }"));
    connect(_edit, &QPushButton::clicked, this, &DataInsightCard::_showEditDialog);
    bandRow->addWidget(_edit);
    column->addWidget(mainBand(band, framework::CornerRadii::all(8)));

    _content = cardMarkdown(QString(), cardStyle(14, greyText()));
    _scroll = new CappedScrollArea(900);
    _scroll->setWidget(_content);
    column->addWidget(new framework::CommonContainer(_scroll, 0, {}));
    refreshContent();
}

DataInsightCard::~DataInsightCard() {
    if (!_field) return;
    _field->setDocument(nullptr);
    framework::CommonAlertDialog::popDialog(_field->window(), false);
}

QString DataInsightCard::text() const { return _contentController->toPlainText(); }

void DataInsightCard::refreshContent() {
    _content->setContent(text());
    _scroll->updateGeometry();
    updateGeometry();
}

void DataInsightCard::_showEditDialog() {
    if (_field) return;
    const QString before = text();
    auto* field = new QPlainTextEdit;
    _field = field;
    field->setDocument(_contentController);
    field->setPlaceholderText(QStringLiteral("请输入数据洞察内容..."));
    field->setMinimumSize(480, 240);
    field->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { border: 1px solid #BDBDBD; border-radius: 6px; padding: 6px; }"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    auto* save = new QPushButton(QStringLiteral("保存"));
    save->setDefault(true);
    connect(cancel, &QPushButton::clicked, field,
            [field] { framework::CommonAlertDialog::popDialog(field->window(), false); });
    connect(save, &QPushButton::clicked, field,
            [field] { framework::CommonAlertDialog::popDialog(field->window(), true); });
    framework::CustomAlertDialogOptions options;
    options.actions = {cancel, save};
    framework::bindTo(
        this,
        framework::showCustomAlertDialog(field, this, QStringLiteral("编辑数据洞察"), options),
        [this, before](const QVariant& result) {
            if (!result.toBool()) _contentController->setPlainText(before);
            refreshContent();
        },
        QStringLiteral("data insight edit"));
}

QString PatientInfoCard::genderText(qint64 gender) {
    if (gender == 1) return QStringLiteral("男");
    if (gender == 0) return QStringLiteral("女");
    return QStringLiteral("未知");
}

QWidget* PatientInfoCard::_buildInfoRow(const QString& label, const QString& value) {
    auto* cell = new QWidget;
    auto* layout = cardColumn(cell, 4);
    layout->addWidget(cardLabel(label, cardStyle(13, QColor(0x9E, 0x9E, 0x9E), 500)));
    layout->addWidget(elidedCardLabel(value.isEmpty() ? QStringLiteral("未填写") : value,
                                      cardStyle(15, darkText(), 600), 1));
    return cell;
}

QWidget* PatientInfoCard::build() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 0);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(8);
    headerRow->addWidget(cardIcon(QStringLiteral("person"), Qt::white, 20));
    headerRow->addWidget(cardLabel(QStringLiteral("患者基本信息"), cardStyle(16, Qt::white, 600)),
                         1);
    layout->addWidget(mainBand(header, {12, 12, 0, 0}));

    auto* row = new QWidget(column);
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(16, 12, 16, 12);
    cells->addWidget(_buildInfoRow(QStringLiteral("编号"), _record.clinicalNum), 1);
    cells->addWidget(_buildInfoRow(QStringLiteral("姓名"), _record.name), 1);
    cells->addWidget(_buildInfoRow(QStringLiteral("性别"), genderText(_record.gender)), 1);
    cells->addWidget(
        _buildInfoRow(QStringLiteral("年龄"), QString::number(_record.age) + QStringLiteral("岁")),
        1);
    layout->addWidget(row);

    framework::BoxDecoration d;
    d.fill = [] { return QColor(Qt::white); };
    d.radii = framework::CornerRadii::all(12);
    d.shadow = framework::BoxShadow{QColor(0x9E, 0x9E, 0x9E, 40), {0, 2}, 8, 0};
    d.margin = QMargins(0, 0, 0, 16);
    return new framework::DecoratedBox(column, d);
}

}  // namespace widgets
