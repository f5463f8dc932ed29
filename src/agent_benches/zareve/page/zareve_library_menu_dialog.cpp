#include "agent_benches/zareve/page/zareve_library_menu_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/dialog_answer.h"

namespace agent_benches {

namespace {

constexpr int kRowPadding = 6;

QString libraryMenuSubtitle(const ZareveBenchLibrary& entry) {
    const QString description = entry.library.description().trimmed();
    return description.isEmpty() ? entry.statusText
                                 : description + QLatin1Char('\n') + entry.statusText;
}

// Rows as wide as the list, their text wrapped to that width: a long status takes another line
// of its row instead of widening the list.
class WrappedRowDelegate : public QStyledItemDelegate {
public:
    explicit WrappedRowDelegate(QListView* list) : QStyledItemDelegate(list), _list(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem wrapped = option;
        // The style wraps only inside a valid rectangle (any height will do), and draws the text
        // inside the row's padding.
        wrapped.rect = QRect(0, 0, _list->viewport()->width() - 2 * kRowPadding, 1);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        return {1, QStyledItemDelegate::sizeHint(wrapped, index).height()};
    }

private:
    QListView* _list;
};

}  // namespace

ZareveLibraryMenuDialog::ZareveLibraryMenuDialog(const QList<ZareveBenchLibrary>& libraries,
                                                 const std::optional<QString>& selectedId,
                                                 QWidget* parent)
    : ModalLayerDialog(parent), _libraries(libraries) {
    setWindowTitle(QStringLiteral("我的知识库"));
    setModal(true);
    panel()->setFixedWidth(420);
    auto* column = new QVBoxLayout(panel());
    auto* title = new QLabel(QStringLiteral("我的知识库"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    column->addWidget(title);

    _empty = new QLabel(QStringLiteral("还没有知识库。新建一个本地知识库开始工作。"), this);
    _empty->setWordWrap(true);
    column->addWidget(_empty);
    _list = new QListView(this);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setStyleSheet(
        QStringLiteral("QListView::item { border-bottom: 1px solid palette(midlight); padding: "
                       "%1px; }"
                       // A styled item draws no selection of its own: without this the selected
                       // row is its highlighted text on the plain background.
                       "QListView::item:selected { background: palette(highlight); "
                       "color: palette(highlighted-text); }")
            .arg(kRowPadding));
    _list->setWordWrap(true);
    _list->setResizeMode(QListView::Adjust);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setItemDelegate(new WrappedRowDelegate(_list));
    _model = new QStandardItemModel(_list);
    _list->setModel(_model);
    const QColor color = framework::AppTheme::tokens().scheme.onSurfaceVariant;
    for (const ZareveBenchLibrary& entry : _libraries) {
        auto* item = new QStandardItem(
            framework::kitIcon(QStringLiteral("folder"), color, 20),
            entry.library.name() + QLatin1Char('\n') + libraryMenuSubtitle(entry));
        if (entry.library.lifecycle() == ZareveLibraryLifecycle::archived)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        _model->appendRow(item);
        if (selectedId && entry.library.libraryId() == *selectedId) {
            QFont marked = item->font();
            marked.setBold(true);
            item->setFont(marked);
            _list->setCurrentIndex(item->index());
        }
    }
    _empty->setVisible(_libraries.isEmpty());
    _list->setVisible(!_libraries.isEmpty());
    column->addWidget(_list, 1);

    auto* actions = new QHBoxLayout();
    _create = new QPushButton(
        framework::kitIcon(QStringLiteral("add"), framework::AppTheme::tokens().scheme.primary, 18),
        QStringLiteral("新建知识库"), this);
    _create->setAutoDefault(false);
    _close = new QPushButton(QStringLiteral("关闭"), this);
    _close->setAutoDefault(false);
    actions->addWidget(_create);
    actions->addStretch(1);
    actions->addWidget(_close);
    column->addLayout(actions);

    connect(_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    connect(_list, &QListView::activated, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    connect(_create, &QPushButton::clicked, this, [this] {
        _choice = ZareveLibraryMenuChoice{std::nullopt, true};
        accept();
    });
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
}

void ZareveLibraryMenuDialog::choose(int row) {
    if (row < 0 || row >= _libraries.size()) return;
    if (!(_model->item(row)->flags() & Qt::ItemIsEnabled)) return;
    _choice = ZareveLibraryMenuChoice{_libraries.at(row), false};
    accept();
}

QCoro::Task<std::optional<ZareveLibraryMenuChoice>> ZareveLibraryMenuDialog::ask(
    QWidget* parent, QList<ZareveBenchLibrary> libraries, std::optional<QString> selectedId) {
    auto* dialog = new ZareveLibraryMenuDialog(libraries, selectedId, parent);
    dialog->setLayerIfWindowShown();
    // A layer belongs to the window: it closes with the page that asked.
    framework::endWith(parent, dialog, [dialog] { dialog->reject(); });
    std::optional<ZareveLibraryMenuChoice> choice;
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, &choice] { choice = dialog->choice(); });
    co_await velmora::openAndAwait(dialog);
    co_return choice;
}

}  // namespace agent_benches
