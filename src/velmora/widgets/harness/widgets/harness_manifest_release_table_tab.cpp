#include "velmora/widgets/harness/widgets/harness_manifest_release_table_tab.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "framework/constants/code_labels.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/stores/language_type.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_settings_utils.h"

namespace velmora {

namespace {

using framework::Json;
using models::HarnessManifestRelease;

constexpr int kTableFromWidth = 1100;
constexpr int kReleaseJsonDepthCap = 64;

struct ReleaseColumn {
    const char* title;
    int width;
};
constexpr ReleaseColumn kReleaseColumns[] = {
    {"版本", 180},    {"状态", 96},      {"Merchant", 120}, {"Product", 120},
    {"Layer", 140},   {"Platform", 130}, {"Profile", 130},  {"Language", 110},
    {"Channel", 120}, {"创建时间", 160}, {"更新时间", 160}};

QString releaseTitle(const HarnessManifestRelease& r) {
    if (r.manifestVersion && !r.manifestVersion->isEmpty()) return *r.manifestVersion;
    return QStringLiteral("Release #") + (r.id ? QString::number(*r.id) : QStringLiteral("-"));
}

bool releaseJsonWithinCap(const Json& value, int depth) {
    if (depth > kReleaseJsonDepthCap) return false;
    if (!value.is_structured()) return true;
    for (const Json& item : value) {
        if (!releaseJsonWithinCap(item, depth + 1)) return false;
    }
    return true;
}

// Indented by two; nesting past the cap is not rendered, so crafted data cannot exhaust the stack.
QString releaseJsonText(const std::optional<Json>& value) {
    if (!value || value->is_null()) return QStringLiteral("{}");
    if (!releaseJsonWithinCap(*value, 0)) return QStringLiteral("…");
    return QString::fromStdString(value->dump(2));
}

QLabel* releasePill(const QString& text, const QColor& colour, double fill, double border,
                    QWidget* parent) {
    QLabel* pill = harnessLabel(text, parent);
    QFont font = pill->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    pill->setFont(font);
    QColor background = colour;
    background.setAlphaF(fill);
    QColor edge = colour;
    edge.setAlphaF(border);
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3;"
                                       " border-radius: 10px; padding: 2px 8px; }")
                            .arg(colour.name(QColor::HexArgb), background.name(QColor::HexArgb),
                                 edge.name(QColor::HexArgb)));
    return pill;
}

QLabel* releaseStatusChip(const HarnessManifestRelease& r, QWidget* parent) {
    QLabel* chip = releasePill(QStringLiteral("已发布"), harnessReleaseStatusColour(r.status), 0.12,
                               0.35, parent);
    chip->setObjectName(QStringLiteral("releaseStatusChip"));
    return chip;
}

QLabel* releaseMetaChip(const QString& label, const QString& value, QWidget* parent) {
    QLabel* chip = harnessLabel(label + QStringLiteral(": ") + value, parent);
    chip->setObjectName(QStringLiteral("releaseMetaChip"));
    QFont font = chip->font();
    font.setPixelSize(12);
    chip->setFont(font);
    chip->setStyleSheet(
        QStringLiteral("QLabel { background: #EEEEEE; border-radius: 10px; padding: 2px 8px; }"));
    return chip;
}

void addReleaseMetaChips(const HarnessManifestRelease& r, QLayout* flow, QWidget* parent) {
    const std::pair<const char*, QString> metas[] = {
        {"merchant", harnessFieldText(r.merchant)},
        {"product", HarnessManifestReleaseTableTab::productName(r.product)},
        {"layer", harnessFieldText(r.layer)},
        {"platform", harnessFieldText(r.clientPlatform)},
        {"profile", harnessFieldText(r.executionProfile)},
        {"language", HarnessManifestReleaseTableTab::languageCode(r.languageType)},
        {"channel", harnessFieldText(r.releaseChannel)}};
    for (const auto& [label, value] : metas) {
        flow->addWidget(releaseMetaChip(QString::fromLatin1(label), value, parent));
    }
}

}  // namespace

void ManifestReleaseIndex::setRecords(QList<HarnessManifestRelease> records) {
    _records = std::move(records);
    _searchTexts.clear();
    _searchTexts.reserve(_records.size());
    for (const HarnessManifestRelease& r : _records) _searchTexts << searchText(r);
    _rows.clear();
}

QString ManifestReleaseIndex::searchText(const HarnessManifestRelease& r) {
    QStringList parts;
    if (r.id) parts << QString::number(*r.id);
    for (const auto* text : {&r.manifestVersion, &r.merchant, &r.layer, &r.clientPlatform,
                             &r.executionProfile, &r.releaseChannel}) {
        if (*text) parts << **text;
    }
    if (r.product) parts << HarnessManifestReleaseTableTab::productName(r.product);
    if (r.languageType) parts << HarnessManifestReleaseTableTab::languageCode(r.languageType);
    parts << HarnessSettingsUtils::releaseStatusText(r.status)
          << HarnessSettingsUtils::formatTimestamp(r.createdAt)
          << HarnessSettingsUtils::formatTimestamp(r.updatedAt);
    // A separator no search can span: the needle is matched against each part alone.
    return parts.join(QChar(0x1F)).toLower();
}

bool ManifestReleaseIndex::matches(const HarnessManifestRelease& r, const ManifestReleaseFilters& f,
                                   const QString& lowerSearchText, const QString& needle) {
    if (f.product && r.product != f.product) return false;
    if (f.layer && r.layer != f.layer) return false;
    if (f.clientPlatform && r.clientPlatform != f.clientPlatform) return false;
    if (f.executionProfile && r.executionProfile != f.executionProfile) return false;
    if (f.languageType && r.languageType != f.languageType) return false;
    if (f.releaseChannel && r.releaseChannel != f.releaseChannel) return false;
    return needle.isEmpty() || lowerSearchText.contains(needle);
}

void ManifestReleaseIndex::apply(const ManifestReleaseFilters& filters, const QString& search) {
    QString needle = search.trimmed().toLower();
    needle.remove(QChar(0x1F));
    _rows.clear();
    for (int i = 0; i < _records.size(); ++i) {
        if (matches(_records[i], filters, _searchTexts[i], needle)) _rows.push_back(i);
    }
    const auto key = [this](int i) {
        const HarnessManifestRelease& r = _records[i];
        return std::make_tuple(r.updatedAt.value_or(0), r.createdAt.value_or(0), r.id.value_or(0));
    };
    std::stable_sort(_rows.begin(), _rows.end(), [&](int a, int b) { return key(a) > key(b); });
}

int ManifestReleaseTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_index->rows().size());
}

int ManifestReleaseTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::size(kReleaseColumns));
}

QVariant ManifestReleaseTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= _index->rows().size()) return {};
    const HarnessManifestRelease& r = _index->row(index.row());
    if (role == Qt::ForegroundRole) {
        if (index.column() == 1) return harnessReleaseStatusColour(r.status);
        if (index.column() == 8) return QColor(0x00, 0x89, 0x7B);
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case 0:
            return harnessFieldText(r.manifestVersion) +
                   (r.id ? QStringLiteral("\nID ") + QString::number(*r.id) : QString());
        case 1:
            return QStringLiteral("已发布");
        case 2:
            return harnessFieldText(r.merchant);
        case 3:
            return HarnessManifestReleaseTableTab::productName(r.product);
        case 4:
            return harnessFieldText(r.layer);
        case 5:
            return harnessFieldText(r.clientPlatform);
        case 6:
            return harnessFieldText(r.executionProfile);
        case 7:
            return HarnessManifestReleaseTableTab::languageCode(r.languageType);
        case 8:
            return harnessFieldText(r.releaseChannel);
        case 9:
            return HarnessSettingsUtils::formatTimestamp(r.createdAt);
        case 10:
            return HarnessSettingsUtils::formatTimestamp(r.updatedAt);
        default:
            return {};
    }
}

QVariant ManifestReleaseTableModel::headerData(int section, Qt::Orientation orientation,
                                               int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(std::size(kReleaseColumns))) {
        return {};
    }
    return QString::fromUtf8(kReleaseColumns[section].title);
}

// The filtered records as card rows.
class ManifestReleaseCardModel : public QAbstractListModel {
public:
    ManifestReleaseCardModel(const ManifestReleaseIndex* index, QObject* parent)
        : QAbstractListModel(parent), _index(index) {}
    void reset() {
        beginResetModel();
        endResetModel();
    }
    const HarnessManifestRelease& record(int row) const { return _index->row(row); }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(_index->rows().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || size_t(index.row()) >= _index->rows().size()) return {};
        switch (role) {
            case framework::VirtualListView::KeyRole:
                return _index->rows()[size_t(index.row())];
            case framework::VirtualListView::RevisionRole:
            case framework::VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }

private:
    const ManifestReleaseIndex* _index;
};

// One record; a click opens its details.
class ManifestReleaseCard : public QFrame {
public:
    ManifestReleaseCard(std::function<void(int)> open, QWidget* parent)
        : QFrame(parent), _open(std::move(open)) {
        setObjectName(QStringLiteral("manifestReleaseCard"));
        setFrameShape(QFrame::StyledPanel);
        setCursor(Qt::PointingHandCursor);
        _outer = new QVBoxLayout(this);
        _outer->setContentsMargins(12, 10, 12, 10);
    }

    void bind(const HarnessManifestRelease& r, int row) {
        _row = row;
        // Rebuilt whole: nested layouts do not own their labels.
        delete _body;
        _body = new QWidget(this);
        auto* column = new QVBoxLayout(_body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        _outer->addWidget(_body);
        auto* top = new QHBoxLayout();
        QLabel* title = harnessLabel(releaseTitle(r), _body);
        title->setObjectName(QStringLiteral("manifestReleaseCardTitle"));
        QFont semi = title->font();
        semi.setWeight(QFont::DemiBold);
        title->setFont(semi);
        top->addWidget(title, 1);
        top->addWidget(releaseStatusChip(r, _body));
        column->addLayout(top);
        auto* metas = new QWidget(_body);
        addReleaseMetaChips(r, new framework::FlowLayout(6, 6, metas), metas);
        column->addWidget(metas);
        QLabel* times = harnessLabel(
            QStringLiteral("创建 ") + HarnessSettingsUtils::formatTimestamp(r.createdAt) +
                QStringLiteral("  ·  更新 ") + HarnessSettingsUtils::formatTimestamp(r.updatedAt),
            _body, framework::AppTheme::tokens().scheme.outline);
        QFont small = times->font();
        small.setPixelSize(12);
        times->setFont(small);
        column->addWidget(times);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton) _open(_row);
    }

private:
    std::function<void(int)> _open;
    QVBoxLayout* _outer;
    QWidget* _body = nullptr;
    int _row = 0;
};

class ManifestReleaseCardDelegate : public framework::VirtualListDelegate {
public:
    ManifestReleaseCardDelegate(ManifestReleaseCardModel* model, std::function<void(int)> open)
        : _model(model), _open(std::move(open)) {}
    QWidget* createWidget(int, QWidget* parent) override {
        return new ManifestReleaseCard(_open, parent);
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        static_cast<ManifestReleaseCard*>(widget)->bind(_model->record(index.row()), index.row());
    }
    void releaseWidget(QWidget*, QVariantHash&) override {}
    int estimateHeight(const QModelIndex&, int) const override { return 110; }

private:
    ManifestReleaseCardModel* _model;
    std::function<void(int)> _open;
};

HarnessManifestReleaseTableTab::HarnessManifestReleaseTableTab(std::function<void()> refresh,
                                                               QWidget* parent)
    : QWidget(parent),
      _refresh(std::move(refresh)),
      _tableModel(new ManifestReleaseTableModel(&_index, this)),
      _cardModel(new ManifestReleaseCardModel(&_index, this)),
      _delegate(std::make_unique<ManifestReleaseCardDelegate>(
          _cardModel, [this](int row) { openDetail(row); })) {
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* heading = new QHBoxLayout();
    QLabel* title = harnessLabel(QStringLiteral("发布记录总览"), this);
    QFont semi = title->font();
    semi.setPointSizeF(semi.pointSizeF() * 1.15);
    semi.setWeight(QFont::DemiBold);
    title->setFont(semi);
    heading->addWidget(title);
    _count = harnessLabel({}, this);
    _count->setObjectName(QStringLiteral("manifestReleaseCount"));
    heading->addWidget(_count);
    heading->addStretch(1);
    _refreshButton =
        new QPushButton(framework::kitIcon(QStringLiteral("refresh"), t.scheme.primary, 18),
                        QStringLiteral("刷新"), this);
    _refreshButton->setObjectName(QStringLiteral("manifestReleaseRefresh"));
    connect(_refreshButton, &QPushButton::clicked, this, [this] {
        if (_refresh) _refresh();
    });
    heading->addWidget(_refreshButton);
    column->addLayout(heading);
    QLabel* note = harnessLabel(
        QStringLiteral(
            "展示 `harness_manifest_release` 全量记录，支持按 product / layer / platform "
            "/ profile / language / channel 过滤。"),
        this, t.scheme.outline);
    QFont small = note->font();
    small.setPixelSize(12);
    note->setFont(small);
    column->addWidget(note);
    auto* stats = new QHBoxLayout();
    _published = releasePill({}, QColor(0x38, 0x8E, 0x3C), 0.10, 0.28, this);
    _published->setObjectName(QStringLiteral("manifestReleasePublished"));
    _filtered = releasePill({}, QColor(0x60, 0x7D, 0x8B), 0.10, 0.28, this);
    _filtered->setObjectName(QStringLiteral("manifestReleaseFiltered"));
    stats->addWidget(_published);
    stats->addWidget(_filtered);
    stats->addStretch(1);
    column->addLayout(stats);
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("manifestReleaseSearch"));
    harnessFieldBox(_search);
    _search->setPlaceholderText(QStringLiteral(
        "搜索 merchant / version / layer / platform / profile / language / channel"));
    _search->addAction(framework::kitIcon(QStringLiteral("search"), t.kit.grey, 16),
                       QLineEdit::LeadingPosition);
    _search->setClearButtonEnabled(true);
    connect(_search, &QLineEdit::textChanged, this, [this] {
        _index.apply(_filters, _search->text());
        redrawArea();
    });
    column->addWidget(_search);
    auto* bar = new QHBoxLayout();
    bar->setSpacing(12);
    const char* labels[] = {"产品", "Layer", "Platform", "Profile", "Language", "Channel"};
    for (int i = 0; i < 6; ++i) {
        auto* cell = new QVBoxLayout();
        QLabel* label = harnessLabel(QString::fromUtf8(labels[i]), this);
        label->setFont(semi);
        cell->addWidget(label);
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("manifestReleaseFilter"));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(4);
        connect(box, &QComboBox::activated, this, [this, i, box](int entry) {
            const QVariant value = box->itemData(entry);
            const bool none = entry <= 0;
            switch (i) {
                case 0:
                    _filters.product = none ? std::nullopt : std::optional(value.toLongLong());
                    break;
                case 1:
                    _filters.layer = none ? std::nullopt : std::optional(value.toString());
                    break;
                case 2:
                    _filters.clientPlatform = none ? std::nullopt : std::optional(value.toString());
                    break;
                case 3:
                    _filters.executionProfile =
                        none ? std::nullopt : std::optional(value.toString());
                    break;
                case 4:
                    _filters.languageType = none ? std::nullopt : std::optional(value.toLongLong());
                    break;
                default:
                    _filters.releaseChannel = none ? std::nullopt : std::optional(value.toString());
                    break;
            }
            _index.apply(_filters, _search->text());
            redrawArea();
        });
        cell->addWidget(box);
        bar->addLayout(cell, 1);
        _dropdowns << box;
    }
    column->addLayout(bar);

    _area = new QStackedWidget(this);
    _empty = harnessLabel(QStringLiteral("暂无匹配记录"), _area, t.scheme.outline);
    _empty->setObjectName(QStringLiteral("manifestReleaseEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    auto* progressBox = new QWidget(_area);
    auto* progressColumn = new QVBoxLayout(progressBox);
    auto* progress = new QProgressBar(progressBox);
    progress->setObjectName(QStringLiteral("manifestReleaseProgress"));
    progress->setRange(0, 0);
    progress->setMaximumWidth(200);
    progressColumn->addWidget(progress, 0, Qt::AlignCenter);
    _progress = progressBox;
    _table = new QTableView(_area);
    _table->setObjectName(QStringLiteral("manifestReleaseTable"));
    _table->setModel(_tableModel);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setWordWrap(true);
    _table->setTextElideMode(Qt::ElideRight);
    _table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    _table->verticalHeader()->hide();
    _table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    _table->verticalHeader()->setDefaultSectionSize(60);
    _table->horizontalHeader()->setFixedHeight(48);
    _table->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < int(std::size(kReleaseColumns)); ++c) {
        _table->setColumnWidth(c, kReleaseColumns[c].width);
    }
    connect(_table, &QTableView::clicked, this,
            [this](const QModelIndex& index) { openDetail(index.row()); });
    // From the keyboard, Enter opens the row the arrows reached.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), _table, nullptr, nullptr, Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] {
            if (_table->currentIndex().isValid()) openDetail(_table->currentIndex().row());
        });
    }
    _cards = new framework::VirtualListView(_area);
    _cards->setObjectName(QStringLiteral("manifestReleaseCards"));
    _cards->setDelegate(_delegate.get());
    _cards->setModel(_cardModel);
    _area->addWidget(_empty);
    _area->addWidget(_progress);
    _area->addWidget(_table);
    _area->addWidget(_cards);
    column->addWidget(_area, 1);
    rebuildOptions();
    redraw();
}

HarnessManifestReleaseTableTab::~HarnessManifestReleaseTableTab() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _cards;
}

QStringList HarnessManifestReleaseTableTab::distinctStrings(
    const QList<std::optional<QString>>& values) {
    QSet<QString> seen;
    QStringList out;
    for (const auto& value : values) {
        if (!value || value->trimmed().isEmpty() || seen.contains(*value)) continue;
        seen.insert(*value);
        out << *value;
    }
    out.sort();
    return out;
}

QList<qint64> HarnessManifestReleaseTableTab::distinctInts(
    const QList<std::optional<qint64>>& values) {
    QList<qint64> out;
    for (const auto& value : values) {
        if (value) out << *value;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString HarnessManifestReleaseTableTab::productName(std::optional<qint64> product) {
    return product ? framework::ProductLine::toName(int(*product)) : QStringLiteral("-");
}

QString HarnessManifestReleaseTableTab::languageCode(std::optional<qint64> languageType) {
    return languageType ? framework::LanguageType::toCode(int(*languageType)) : QStringLiteral("-");
}

void HarnessManifestReleaseTableTab::setPage(
    const std::optional<models::HarnessPagedResponse<HarnessManifestRelease>>& page) {
    _page = page;
    _index.setRecords(_page ? _page->items : QList<HarnessManifestRelease>{});
    rebuildOptions();
    redraw();
}

void HarnessManifestReleaseTableTab::setLoading(bool loading) {
    _loading = loading;
    redraw();
}

void HarnessManifestReleaseTableTab::clearFilters() {
    _filters = {};
    const QSignalBlocker quiet(_search);
    _search->clear();
    rebuildOptions();
    redraw();
}

bool HarnessManifestReleaseTableTab::showsTable() const { return _area->currentWidget() == _table; }

void HarnessManifestReleaseTableTab::rebuildOptions() {
    const QList<HarnessManifestRelease>& records = _index.records();
    const auto strings = [&records](std::optional<QString> HarnessManifestRelease::*field) {
        QList<std::optional<QString>> values;
        for (const auto& r : records) values << r.*field;
        return distinctStrings(values);
    };
    const auto ints = [&records](std::optional<qint64> HarnessManifestRelease::*field) {
        QList<std::optional<qint64>> values;
        for (const auto& r : records) values << r.*field;
        return distinctInts(values);
    };
    const auto fill = [](QComboBox* box, const QList<std::pair<QString, QVariant>>& entries,
                         const QVariant& chosen) {
        box->clear();
        box->addItem(QStringLiteral("全部"));
        for (const auto& [label, value] : entries) {
            box->addItem(label, value);
            box->setItemData(box->count() - 1, label, Qt::ToolTipRole);
        }
        // A filter whose value is gone from the records still reads as itself.
        const int at = chosen.isValid() ? box->findData(chosen) : 0;
        if (at < 0) {
            box->addItem(chosen.toString(), chosen);
            box->setCurrentIndex(box->count() - 1);
        } else {
            box->setCurrentIndex(at);
        }
    };
    const auto intEntries = [](const QList<qint64>& values,
                               QString (*label)(std::optional<qint64>)) {
        QList<std::pair<QString, QVariant>> out;
        for (qint64 v : values) out.append({label(v), QVariant(v)});
        return out;
    };
    const auto stringEntries = [](const QStringList& values) {
        QList<std::pair<QString, QVariant>> out;
        for (const QString& v : values) out.append({v, QVariant(v)});
        return out;
    };
    const auto chosenInt = [](const std::optional<qint64>& v) {
        return v ? QVariant(*v) : QVariant();
    };
    const auto chosenText = [](const std::optional<QString>& v) {
        return v ? QVariant(*v) : QVariant();
    };
    fill(_dropdowns[0], intEntries(ints(&HarnessManifestRelease::product), &productName),
         chosenInt(_filters.product));
    fill(_dropdowns[1], stringEntries(strings(&HarnessManifestRelease::layer)),
         chosenText(_filters.layer));
    fill(_dropdowns[2], stringEntries(strings(&HarnessManifestRelease::clientPlatform)),
         chosenText(_filters.clientPlatform));
    fill(_dropdowns[3], stringEntries(strings(&HarnessManifestRelease::executionProfile)),
         chosenText(_filters.executionProfile));
    fill(_dropdowns[4], intEntries(ints(&HarnessManifestRelease::languageType), &languageCode),
         chosenInt(_filters.languageType));
    fill(_dropdowns[5], stringEntries(strings(&HarnessManifestRelease::releaseChannel)),
         chosenText(_filters.releaseChannel));
}

void HarnessManifestReleaseTableTab::redraw() {
    const qint64 count = _page && _page->total ? *_page->total : qint64(_index.records().size());
    _count->setText(QString::number(count) + QStringLiteral(" 条"));
    _published->setText(QStringLiteral("已发布 ") + QString::number(_index.records().size()));
    _refreshButton->setEnabled(!_loading);
    for (QComboBox* box : _dropdowns) box->setEnabled(!_loading);
    _index.apply(_filters, _search->text());
    redrawArea();
}

void HarnessManifestReleaseTableTab::redrawArea() {
    _filtered->setText(QStringLiteral("筛选后 ") + QString::number(_index.rows().size()));
    _tableModel->reset();
    _cardModel->reset();
    if (_loading && _index.records().isEmpty()) {
        _area->setCurrentWidget(_progress);
    } else if (_index.rows().empty()) {
        _area->setCurrentWidget(_empty);
    } else {
        const int available = width() - 24;
        _area->setCurrentWidget(available >= kTableFromWidth ? static_cast<QWidget*>(_table)
                                                             : _cards);
    }
}

void HarnessManifestReleaseTableTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_area->currentWidget() == _table || _area->currentWidget() == _cards) redrawArea();
}

void HarnessManifestReleaseTableTab::openDetail(int row) {
    if (row < 0 || size_t(row) >= _index.rows().size()) return;
    framework::fireAndForget(showDetailDialog(_index.row(row)),
                             QStringLiteral("manifest release detail"));
}

QCoro::Task<> HarnessManifestReleaseTableTab::showDetailDialog(HarnessManifestRelease r) {
    const QString manifest = releaseJsonText(r.manifest);
    const QString rollout = releaseJsonText(r.rolloutRule);
    const QString title = r.manifestVersion && !r.manifestVersion->isEmpty()
                              ? *r.manifestVersion
                              : QStringLiteral("发布详情");
    auto* dialog = new HarnessDialog(this, title, 760, QStringLiteral("关闭"));
    dialog->setObjectName(QStringLiteral("manifestReleaseDetail"));
    dialog->cancelButton()->hide();
    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(420);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    auto* chips = new QWidget(body);
    auto* flow = new framework::FlowLayout(6, 6, chips);
    flow->addWidget(releaseStatusChip(r, chips));
    addReleaseMetaChips(r, flow, chips);
    column->addWidget(chips);
    const std::pair<const char*, QString> fields[] = {
        {"ID", r.id ? QString::number(*r.id) : QStringLiteral("-")},
        {"Manifest Version", harnessFieldText(r.manifestVersion)},
        {"Merchant", harnessFieldText(r.merchant)},
        {"Product", productName(r.product)},
        {"Layer", harnessFieldText(r.layer)},
        {"Client Platform", harnessFieldText(r.clientPlatform)},
        {"Execution Profile", harnessFieldText(r.executionProfile)},
        {"Language Type", languageCode(r.languageType)},
        {"Release Channel", harnessFieldText(r.releaseChannel)},
        {"Status", HarnessSettingsUtils::releaseStatusText(r.status)},
        {"Created At", HarnessSettingsUtils::formatTimestamp(r.createdAt)},
        {"Updated At", HarnessSettingsUtils::formatTimestamp(r.updatedAt)}};
    QFont semi = body->font();
    semi.setWeight(QFont::DemiBold);
    for (const auto& [label, value] : fields) {
        auto* line = new QHBoxLayout();
        QLabel* name = harnessLabel(QString::fromLatin1(label), body);
        name->setFont(semi);
        name->setFixedWidth(110);
        QLabel* text = harnessWrappedLabel(value, body);
        text->setObjectName(QStringLiteral("manifestReleaseField"));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(name);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    const QColor surface = framework::AppTheme::tokens().scheme.surfaceContainerHighest;
    for (const auto& [heading, json] :
         {std::pair{"Rollout Rule", rollout}, std::pair{"Manifest Snapshot", manifest}}) {
        QLabel* label = harnessLabel(QString::fromLatin1(heading), body);
        label->setFont(semi);
        column->addWidget(label);
        QLabel* box = harnessWrappedLabel(json, body);
        box->setObjectName(QStringLiteral("manifestReleaseJson"));
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->setFont(QFont(QStringLiteral("monospace")));
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, surface);
        box->setPalette(palette);
        box->setMargin(8);
        column->addWidget(box);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    dialog->content()->addWidget(scroll);
    co_await HarnessDialog::run(this, dialog);
}

}  // namespace velmora
