#include "velmora/widgets/harness/widgets/harness_namespace_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/constants/code_labels.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"

namespace velmora {

// One namespace: its key, product and layer, and its status chip.
class NamespaceCard : public QFrame {
public:
    explicit NamespaceCard(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("namespaceCard"));
        setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        auto* column = new QVBoxLayout();
        column->setSpacing(2);
        _title = harnessLabel({}, this);
        _title->setObjectName(QStringLiteral("namespaceTitle"));
        column->addWidget(_title);
        _subtitle = harnessLabel({}, this, framework::AppTheme::tokens().kit.grey600);
        _subtitle->setObjectName(QStringLiteral("namespaceSubtitle"));
        column->addWidget(_subtitle);
        row->addLayout(column, 1);
        _status = harnessLabel({}, this);
        _status->setObjectName(QStringLiteral("namespaceStatus"));
        _status->setStyleSheet(
            QStringLiteral("QLabel { border: 1px solid %1; border-radius: 9px; "
                           "padding: 1px 8px; }")
                .arg(framework::AppTheme::tokens().scheme.outlineVariant.name()));
        row->addWidget(_status);
    }

    void bind(const models::HarnessNamespace& ns) {
        _title->setText(ns.namespaceKey.value_or(QStringLiteral("-")));
        _subtitle->setText(QStringLiteral("产品线：") +
                           framework::ProductLine::toName(int(ns.product.value_or(3))) +
                           QStringLiteral("，层级：") + ns.layer.value_or(QString()));
        _status->setText(QStringLiteral("状态：") + QString::number(ns.status.value_or(0)));
    }

private:
    QLabel* _title;
    QLabel* _subtitle;
    QLabel* _status;
};

HarnessNamespacePanel::HarnessNamespacePanel(HarnessDetailSettingsPageState* state, QWidget* parent)
    : QWidget(parent),
      _state(state),
      _model(new HarnessDetailRecordModel<models::HarnessNamespace>(this)) {
    setObjectName(QStringLiteral("detailNamespaceSection"));
    _delegate =
        std::make_unique<HarnessDetailRecordDelegate<models::HarnessNamespace, NamespaceCard>>(
            _model, [](NamespaceCard* card, const models::HarnessNamespace& ns) { card->bind(ns); },
            56);
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    const auto title = [this](const QString& text) {
        QLabel* label = harnessLabel(text, this);
        QFont bold = label->font();
        bold.setBold(true);
        bold.setPixelSize(16);
        label->setFont(bold);
        return label;
    };
    column->addWidget(title(QStringLiteral("命名空间")));
    _list = new framework::VirtualListView(this);
    _list->setObjectName(QStringLiteral("namespaceList"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    column->addWidget(_list, 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    column->addWidget(title(QStringLiteral("新建命名空间")));
    _key = new QLineEdit(this);
    _key->setObjectName(QStringLiteral("namespaceKeyField"));
    harnessFieldBox(_key);
    _key->setPlaceholderText(QStringLiteral("namespaceKey"));
    connect(_key, &QLineEdit::textEdited, this,
            [this](const QString& text) { _state->formTexts().namespaceKey = text; });
    column->addWidget(_key);
    _description = new QPlainTextEdit(this);
    _description->setObjectName(QStringLiteral("namespaceDescriptionField"));
    harnessFieldBox(_description);
    _description->setPlaceholderText(QStringLiteral("description"));
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 2 + 16);
    connect(_description, &QPlainTextEdit::textChanged, this,
            [this] { _state->formTexts().namespaceDescription = _description->toPlainText(); });
    column->addWidget(_description);
    _save = new QPushButton(framework::kitIcon(QStringLiteral("save"), t.scheme.primary, 16),
                            QStringLiteral("保存命名空间"), this);
    _save->setObjectName(QStringLiteral("namespaceSave"));
    _save->setAutoDefault(false);
    connect(_save, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(_state->saveNamespace(),
                                 QStringLiteral("harness detail namespace"));
    });
    column->addWidget(_save, 0, Qt::AlignLeft);

    connect(_state, &HarnessDetailSettingsPageState::dataLoaded, this, [this] {
        const auto& page = _state->namespaceResponse();
        _model->setRecords(page ? page->items : QList<models::HarnessNamespace>{});
    });
    connect(_state, &HarnessDetailSettingsPageState::loadingChanged, this,
            [this] { _save->setEnabled(!_state->loading()); });
    connect(_state, &HarnessDetailSettingsPageState::formTextsChanged, this, [this] {
        const HarnessDetailFormTexts& f = _state->formTexts();
        if (_key->text() != f.namespaceKey) _key->setText(f.namespaceKey);
        if (_description->toPlainText() != f.namespaceDescription) {
            _description->setPlainText(f.namespaceDescription);
        }
    });
}

HarnessNamespacePanel::~HarnessNamespacePanel() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _list;
}

}  // namespace velmora
