#include "agent_benches/zareve/page/zareve_create_library_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>

#include "framework/platform/owner_bound.h"
#include "velmora/widgets/common/dialog_answer.h"

namespace agent_benches {

namespace {

struct SpecialtyChoice {
    const char* label;
    const char* value;
};

constexpr SpecialtyChoice kSpecialtyChoices[] = {
    {"精神心理", "psych"},
    {"肿瘤", "oncology"},
    {"儿科", "pediatrics"},
    {"心理咨询", "counseling"},
    {"自定义专类（仅本地草稿）", "__custom__"},
};

}  // namespace

ZareveCreateLibraryDialog::ZareveCreateLibraryDialog(QWidget* parent) : ModalLayerDialog(parent) {
    setWindowTitle(QStringLiteral("新建知识库"));
    setModal(true);
    panel()->setMinimumWidth(420);
    auto* column = new QVBoxLayout(panel());
    auto* title = new QLabel(QStringLiteral("新建知识库"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    column->addWidget(title);

    auto* form = new QFormLayout();
    _form = form;
    _name = new QLineEdit(this);
    form->addRow(QStringLiteral("知识库名称"), _name);

    auto* description = new QWidget(this);
    auto* descriptionColumn = new QVBoxLayout(description);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    _description = new QPlainTextEdit(description);
    _description->setPlaceholderText(
        QStringLiteral("例如：面向精神科临床与科研，整理中文指南、共识和药品资料。"));
    _description->setTabChangesFocus(true);
    // The theme draws a plain multi-line field without any edge; the kit's underline shows it.
    _description->setProperty("kitInput", "underline");
    const int line = _description->fontMetrics().lineSpacing();
    _description->setFixedHeight(line * 3 + 12);
    descriptionColumn->addWidget(_description);
    _counter = new QLabel(description);
    _counter->setAlignment(Qt::AlignRight);
    descriptionColumn->addWidget(_counter);
    form->addRow(QStringLiteral("知识库描述"), description);

    _specialty = new QComboBox(this);
    for (const SpecialtyChoice& choice : kSpecialtyChoices)
        _specialty->addItem(QString::fromUtf8(choice.label), QString::fromUtf8(choice.value));
    form->addRow(QStringLiteral("专科"), _specialty);

    _customRow = new QWidget(this);
    auto* customColumn = new QVBoxLayout(_customRow);
    customColumn->setContentsMargins(0, 0, 0, 0);
    _custom = new QLineEdit(_customRow);
    _custom->setPlaceholderText(QStringLiteral("例如 rheumatology 或 rehabilitation"));
    customColumn->addWidget(_custom);
    auto* helper = new QLabel(
        QStringLiteral("仅允许英文小写、数字和连字符；该专类尚未登记 Pipeline。"), _customRow);
    helper->setWordWrap(true);
    customColumn->addWidget(helper);
    form->addRow(QStringLiteral("自定义专类标识"), _customRow);
    column->addLayout(form);

    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("取消"), this);
    _cancel->setAutoDefault(false);
    _create = new QPushButton(QStringLiteral("创建"), this);
    _create->setDefault(true);
    actions->addWidget(_cancel);
    actions->addWidget(_create);
    column->addLayout(actions);

    connect(_name, &QLineEdit::textChanged, this, &ZareveCreateLibraryDialog::refresh);
    connect(_custom, &QLineEdit::textChanged, this, &ZareveCreateLibraryDialog::refresh);
    connect(_specialty, &QComboBox::currentIndexChanged, this, &ZareveCreateLibraryDialog::refresh);
    connect(_description, &QPlainTextEdit::textChanged, this, [this] {
        // The editor has no maximum length: cut what goes past it, keeping the caret.
        const QString text = _description->toPlainText();
        if (text.size() > kMaxDescription) {
            QTextCursor cursor = _description->textCursor();
            const int position = std::min<int>(cursor.position(), kMaxDescription);
            QSignalBlocker block(_description);
            _description->setPlainText(text.left(kMaxDescription));
            cursor = _description->textCursor();
            cursor.setPosition(position);
            _description->setTextCursor(cursor);
        }
        refresh();
    });
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_create, &QPushButton::clicked, this, [this] {
        if (request()) accept();
    });
    refresh();
}

QCoro::Task<std::optional<ZareveBenchLibraryCreationRequest>> ZareveCreateLibraryDialog::ask(
    QWidget* parent) {
    auto* dialog = new ZareveCreateLibraryDialog(parent);
    dialog->setLayerIfWindowShown();
    // A layer belongs to the window: it closes with the page that asked.
    framework::endWith(parent, dialog, [dialog] { dialog->reject(); });
    std::optional<ZareveBenchLibraryCreationRequest> answer;
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, &answer] { answer = dialog->request(); });
    const bool accepted = co_await velmora::openAndAwait(dialog);
    if (!accepted) co_return std::nullopt;
    co_return answer;
}

bool ZareveCreateLibraryDialog::_customSpecialtyValid() const {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z][a-z0-9-]{0,127}")));
    return pattern.match(_custom->text().trimmed()).hasMatch();
}

std::optional<QString> ZareveCreateLibraryDialog::_selectedSpecialty() const {
    const QString value = _specialty->currentData().toString();
    if (value != kCustom) return value;
    if (_customSpecialtyValid()) return _custom->text().trimmed();
    return std::nullopt;
}

std::optional<ZareveBenchLibraryCreationRequest> ZareveCreateLibraryDialog::request() const {
    const std::optional<QString> specialty = _selectedSpecialty();
    if (_name->text().trimmed().isEmpty() || !specialty) return std::nullopt;
    return ZareveBenchLibraryCreationRequest{_name->text(), _description->toPlainText(),
                                             *specialty};
}

void ZareveCreateLibraryDialog::refresh() {
    _form->setRowVisible(_customRow, _specialty->currentData().toString() == kCustom);
    _counter->setText(
        QStringLiteral("%1/%2").arg(_description->toPlainText().size()).arg(kMaxDescription));
    _create->setEnabled(request().has_value());
}

}  // namespace agent_benches
