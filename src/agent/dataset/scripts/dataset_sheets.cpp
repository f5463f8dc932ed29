#include "agent/dataset/scripts/dataset_sheets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "agent/dataset/scripts/dataset_text_chunking.h"
#include "agent/dataset/scripts/rewrite_info.h"
#include "framework/config/application.h"
#include "framework/widgets/bottom_sheet_overlay.h"

namespace agent {

namespace {

std::optional<qint64> wholeNumberOf(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && !text.trimmed().isEmpty() ? std::optional<qint64>(value) : std::nullopt;
}

QLineEdit* underlined(const QString& hint, const QString& text, int width, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setPlaceholderText(hint);
    field->setFixedWidth(width);
    field->setStyleSheet(QStringLiteral(
        "QLineEdit{border:none;border-bottom:1px solid #BDBDBD;background:transparent;}"
        "QLineEdit:focus{border-bottom:1px solid #438AFF;}"));
    return field;
}

// A sheet page: title row with a close icon, a body 20 in from the sides and, when given, one
// centred action button. The returned closer closes the sheet.
struct Sheet {
    QWidget* page;
    QVBoxLayout* body;
    QPushButton* action;
    QPushButton* closeButton;
    std::shared_ptr<QPointer<framework::BottomSheetOverlay>> overlay;
    void close() const {
        if (*overlay) (*overlay)->close();
    }
};

Sheet makeSheet(const QString& title, const QString& actionText) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 8, 20, 16);
    auto* head = new QHBoxLayout;
    auto* heading = new QLabel(title, page);
    heading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:16px;"));
    head->addWidget(heading, 1);
    auto* close = new QPushButton(QStringLiteral("✕"), page);
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setFlat(true);
    head->addWidget(close);
    column->addLayout(head);
    auto* body = new QVBoxLayout;
    column->addLayout(body, 1);
    QPushButton* action = nullptr;
    if (!actionText.isEmpty()) {
        action = new QPushButton(actionText, page);
        action->setObjectName(QStringLiteral("sheetAction"));
        action->setDefault(true);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    Sheet sheet{page, body, action, close,
                std::make_shared<QPointer<framework::BottomSheetOverlay>>()};
    QObject::connect(close, &QPushButton::clicked, page, [sheet] { sheet.close(); });
    return sheet;
}

// Tab runs through the fields to the action button and then to the close icon, as the sheet
// reads from the top down: both buttons are made before the fields, which would put the close
// icon right after the last field.
void orderTabs(const Sheet& sheet) {
    QWidget* last = nullptr;
    for (QWidget* w = sheet.page->nextInFocusChain(); w && w != sheet.page;
         w = w->nextInFocusChain()) {
        if (w != sheet.action && w != sheet.closeButton && (w->focusPolicy() & Qt::TabFocus) &&
            sheet.page->isAncestorOf(w))
            last = w;
    }
    if (!last) return;
    if (sheet.action) {
        QWidget::setTabOrder(last, sheet.action);
        last = sheet.action;
    }
    QWidget::setTabOrder(last, sheet.closeButton);
}

void open(QWidget* context, const Sheet& sheet) {
    orderTabs(sheet);
    *sheet.overlay = framework::BottomSheetOverlay::openSizedToContent(context, sheet.page);
}

QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

void convertText(QWidget* context, models::DatasetRows rows,
                 std::function<void(models::DatasetRows)> onDone) {
    const Sheet sheet = makeSheet(QStringLiteral("文本分片"), QStringLiteral("转换"));
    sheet.body->addWidget(caption(QStringLiteral("导出文本分片标识："), sheet.page));
    QLineEdit* separator = underlined(QStringLiteral("请输入分片标识"), {}, 200, sheet.page);
    separator->setObjectName(QStringLiteral("chunkSeparator"));
    sheet.body->addWidget(separator);
    sheet.body->addWidget(caption(QStringLiteral("导出文本最小长度："), sheet.page));
    QLineEdit* min =
        underlined(QStringLiteral("请输入最小长度"), QStringLiteral("10"), 200, sheet.page);
    min->setObjectName(QStringLiteral("chunkMin"));
    sheet.body->addWidget(min);
    sheet.body->addWidget(caption(QStringLiteral("导出文本最大长度："), sheet.page));
    QLineEdit* max =
        underlined(QStringLiteral("请输入最大长度"), QStringLiteral("1000"), 200, sheet.page);
    max->setObjectName(QStringLiteral("chunkMax"));
    sheet.body->addWidget(max);
    QObject::connect(
        sheet.action, &QPushButton::clicked, sheet.page,
        [sheet, separator, min, max, rows, onDone] {
            if (separator->text().isEmpty()) {
                framework::Application::toast(QStringLiteral("请输入分片标识"));
                return;
            }
            const std::optional<qint64> low = wholeNumberOf(min->text());
            if (!low) {
                framework::Application::toast(QStringLiteral("请输入正确的最小长度"));
                return;
            }
            const std::optional<qint64> high = wholeNumberOf(max->text());
            if (!high) {
                framework::Application::toast(QStringLiteral("请输入正确的最大长度"));
                return;
            }
            if (*low > *high) {
                framework::Application::toast(QStringLiteral("最小长度不能大于最大长度"));
                return;
            }
            onDone(chunkFileTexts(rows, separator->text(), *low, *high));
            sheet.close();
        });
    open(context, sheet);
}

void randomExport(QWidget* context, std::function<void(qint64, int)> onDone) {
    // The drop-down shows the form chosen last.
    static int lastForm = 2;
    const Sheet sheet = makeSheet(QStringLiteral("导出数据集"), QStringLiteral("导出"));
    sheet.body->addWidget(caption(QStringLiteral("导出数量(默认-1/0导出全部数据)："), sheet.page));
    QLineEdit* count =
        underlined(QStringLiteral("请输入导出条数"), QStringLiteral("-1"), 200, sheet.page);
    count->setObjectName(QStringLiteral("exportCount"));
    sheet.body->addWidget(count);
    sheet.body->addWidget(caption(QStringLiteral("JSON/JSONL："), sheet.page));
    auto* form = new QComboBox(sheet.page);
    form->setObjectName(QStringLiteral("exportForm"));
    form->addItem(QStringLiteral("JSON"), 1);
    form->addItem(QStringLiteral("JSONL"), 2);
    form->setCurrentIndex(form->findData(lastForm));
    form->setFixedWidth(200);
    QObject::connect(form, &QComboBox::currentIndexChanged, form,
                     [form] { lastForm = form->currentData().toInt(); });
    sheet.body->addWidget(form);
    QObject::connect(sheet.action, &QPushButton::clicked, sheet.page, [sheet, count, form, onDone] {
        const std::optional<qint64> n = wholeNumberOf(count->text());
        if (!n) {
            framework::Application::toast(QStringLiteral("请输入正确的数字"));
            return;
        }
        const int chosen = form->currentData().toInt();
        sheet.close();
        onDone(*n, chosen);
    });
    open(context, sheet);
}

void dataRewrite(QWidget* context, qint64 dataType, models::DatasetRows rows,
                 std::function<void(models::DatasetRows)> onDone) {
    const Sheet sheet = makeSheet(QStringLiteral("重写数据集"), {});
    sheet.body->addWidget(new SimpleRewritePanel(
        dataType, std::move(rows), std::move(onDone), [sheet] { sheet.close(); }, sheet.page));
    open(context, sheet);
}

SimpleRewritePanel::SimpleRewritePanel(qint64 dataType, models::DatasetRows rows,
                                       std::function<void(models::DatasetRows)> onWrite,
                                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(20);
    auto entries = std::make_shared<QList<RewriteInfo>>(rewriteEntriesFor(dataType));
    if (entries->isEmpty()) {
        auto* tip = new QLabel(QStringLiteral("暂不支持的数据类型"), this);
        tip->setStyleSheet(QStringLiteral("color:#9E9E9E;"));
        column->addWidget(tip, 0, Qt::AlignHCenter);
        return;
    }
    for (qsizetype i = 0; i < entries->size(); ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel((*entries)[i].label + QStringLiteral("："), this));
        QLineEdit* value = underlined({}, (*entries)[i].value, 260, this);
        value->setObjectName(QStringLiteral("rewriteValue"));
        connect(value, &QLineEdit::textChanged, this,
                [entries, i](const QString& text) { (*entries)[i].value = text; });
        row->addWidget(value);
        auto* all = new QCheckBox(QStringLiteral("全部"), this);
        all->setObjectName(QStringLiteral("rewriteAll"));
        all->setChecked((*entries)[i].all);
        connect(all, &QCheckBox::toggled, this, [entries, i](bool on) { (*entries)[i].all = on; });
        row->addWidget(all);
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* write = new QPushButton(QStringLiteral("写入"), this);
    write->setObjectName(QStringLiteral("rewriteWrite"));
    connect(write, &QPushButton::clicked, this, [entries, rows, onWrite, onClose] {
        applyRewrite(*entries, rows);
        onWrite(rows);
        onClose();
    });
    column->addWidget(write, 0, Qt::AlignHCenter);
}

}  // namespace agent
