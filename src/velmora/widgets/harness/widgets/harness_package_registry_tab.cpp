#include "velmora/widgets/harness/widgets/harness_package_registry_tab.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <stdexcept>

#include "framework/config/application.h"
#include "framework/constants/harness_package_group.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "models/api/harness_api.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_dimension_pickers.h"
#include "velmora/widgets/harness/harness_settings_utils.h"
#include "velmora/widgets/harness/widgets/harness_settings_panel.h"
#include "velmora/widgets/harness/widgets/harness_toggle_card.h"

namespace velmora {

namespace {

using framework::HarnessPackageGroup;

const char* const kPackageKindSegments[] = {"Plugin 包", "Skill 包", "Scenario 包"};
const char* const kPackageKindEmpty[] = {"暂无 Plugin 包记录", "暂无 Skill 包记录",
                                         "暂无 Scenario 包记录"};

// A small text on a neutral box.
QLabel* packageChip(const QString& text, QWidget* parent) {
    QLabel* chip = harnessLabel(text, parent);
    chip->setObjectName(QStringLiteral("packageChip"));
    chip->setAutoFillBackground(true);
    chip->setContentsMargins(6, 1, 6, 1);
    QPalette palette = chip->palette();
    palette.setColor(QPalette::Window,
                     framework::AppTheme::tokens().scheme.surfaceContainerHighest);
    chip->setPalette(palette);
    QFont small = chip->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    chip->setFont(small);
    return chip;
}

QLabel* packageSmallLine(const QString& text, QWidget* parent) {
    QLabel* line = harnessLabel(text, parent, framework::AppTheme::tokens().scheme.outline);
    QFont small = line->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    line->setFont(small);
    line->setMinimumWidth(0);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return line;
}

template <class Record>
QList<HarnessPackageRecord> packageRecordsOf(
    const std::optional<models::HarnessPagedResponse<Record>>& page) {
    QList<HarnessPackageRecord> records;
    records.reserve(page->items.size());
    for (const Record& item : page->items) records.append(item);
    return records;
}

// The version's fields every kind has.
struct PackageRowFields {
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> status;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> createdAt;
};

PackageRowFields packageRowFields(const HarnessPackageRecord& record) {
    return std::visit(
        [](const auto& r) {
            return PackageRowFields{r.version,     r.groupId,        r.sizeBytes, r.status,
                                    r.artifactUrl, r.artifactSha256, r.createdAt};
        },
        record);
}

}  // namespace

std::optional<QString> harnessPackageId(const HarnessPackageRecord& record) {
    switch (record.index()) {
        case 0:
            return std::get<0>(record).pluginId;
        case 1:
            return std::get<1>(record).skillId;
        default:
            return std::get<2>(record).scenarioId;
    }
}

QList<HarnessPackageVersions> groupPackageVersions(const QList<HarnessPackageRecord>& records) {
    std::map<QString, QList<HarnessPackageRecord>> byId;
    for (const HarnessPackageRecord& record : records) {
        const std::optional<QString> id = harnessPackageId(record);
        byId[id ? *id : QStringLiteral("(unknown)")].append(record);
    }
    QList<HarnessPackageVersions> groups;
    groups.reserve(qsizetype(byId.size()));
    for (auto& [id, versions] : byId) groups.append({id, std::move(versions)});
    return groups;
}

// One version of a package: its chips, status, actions and download details.
class PackageVersionRow : public QWidget {
public:
    PackageVersionRow(const HarnessPackageRecord& record, HarnessPackageRegistryTabState* state,
                      QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("packageVersionRow"));
        const auto& t = framework::AppTheme::tokens();
        const PackageRowFields f = packageRowFields(record);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(2);
        auto* top = new QHBoxLayout();
        QLabel* version =
            harnessElidedLine(f.version ? *f.version : QStringLiteral("-"), this, t.scheme.primary);
        version->setObjectName(QStringLiteral("packageVersion"));
        QFont semi = version->font();
        semi.setWeight(QFont::DemiBold);
        version->setFont(semi);
        top->addWidget(version);
        if (f.groupId && !f.groupId->isEmpty()) {
            top->addWidget(
                packageChip(HarnessSettingsPanel::packageGroupChipText(f.groupId), this));
        }
        if (f.sizeBytes && *f.sizeBytes > 0) {
            top->addWidget(packageChip(HarnessSettingsUtils::formatSizeBytes(*f.sizeBytes), this));
        }
        top->addStretch(1);
        const bool enabled = f.status == 1;
        const QColor colour = enabled ? t.kit.green : t.scheme.outline;
        QLabel* badge =
            harnessLabel(enabled ? QStringLiteral("启用") : QStringLiteral("禁用"), this, colour);
        badge->setObjectName(QStringLiteral("packageStatusBadge"));
        badge->setAutoFillBackground(true);
        badge->setContentsMargins(6, 1, 6, 1);
        QPalette tint = badge->palette();
        QColor light = colour;
        light.setAlphaF(0.12);
        tint.setColor(QPalette::Window, light);
        badge->setPalette(tint);
        top->addWidget(badge);
        auto* edit = new QToolButton(this);
        edit->setObjectName(QStringLiteral("packageEdit"));
        edit->setText(QStringLiteral("编辑"));
        connect(edit, &QToolButton::clicked, state, [state, record] {
            framework::fireAndForget(state->showPackageEditDialog(record),
                                     QStringLiteral("harness package edit"));
        });
        top->addWidget(edit);
        auto* remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("packageDelete"));
        remove->setText(QStringLiteral("删除"));
        QPalette danger = remove->palette();
        danger.setColor(QPalette::ButtonText, t.scheme.error);
        remove->setPalette(danger);
        connect(remove, &QToolButton::clicked, state, [state, record] {
            framework::fireAndForget(state->confirmDelete(record),
                                     QStringLiteral("harness package delete"));
        });
        top->addWidget(remove);
        column->addLayout(top);
        const auto line = [this, column](const QString& prefix, const std::optional<QString>& v) {
            if (!v || v->isEmpty()) return;
            QLabel* label = packageSmallLine(prefix + *v, this);
            label->setToolTip(*v);
            column->addWidget(label);
        };
        line(QStringLiteral("URL: "), f.artifactUrl);
        line(QStringLiteral("SHA256: "), f.artifactSha256);
        if (f.createdAt) {
            column->addWidget(packageSmallLine(
                QStringLiteral("创建于 ") + HarnessSettingsUtils::formatTimestamp(f.createdAt),
                this));
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Long addresses end in an ellipsis on one line.
        for (QLabel* label : findChildren<QLabel*>()) {
            if (label->toolTip().isEmpty()) continue;
            const QString prefix = label->text().section(u' ', 0, 0) + u' ';
            label->setText(label->fontMetrics().elidedText(prefix + label->toolTip(),
                                                           Qt::ElideRight, width()));
        }
    }
};

// One package id: a header that opens and closes it, then its version rows.
class PackageGroupCard : public HarnessToggleCard {
public:
    explicit PackageGroupCard(QWidget* parent) : HarnessToggleCard(parent) {
        setObjectName(QStringLiteral("packageGroupCard"));
        _outer = new QVBoxLayout(this);
        _outer->setContentsMargins(10, 6, 10, 6);
    }

    void bind(HarnessPackageGroupModel* model, HarnessPackageRegistryTabState* state, int row) {
        _model = model;
        _state = state;
        _row = row;
        // Rebuilt whole: nested layouts do not own their widgets.
        delete _body;
        _body = new QWidget(this);
        auto* column = new QVBoxLayout(_body);
        column->setContentsMargins(0, 0, 0, 0);
        _outer->addWidget(_body);
        const HarnessPackageVersions& group = model->group(row);
        const bool expanded = state->isExpanded(state->selectedKind(), group.packageId);
        const auto& t = framework::AppTheme::tokens();
        _header = new QWidget(_body);
        _header->setObjectName(QStringLiteral("packageGroupHeader"));
        _header->setCursor(Qt::PointingHandCursor);
        auto* top = new QHBoxLayout(_header);
        top->setContentsMargins(0, 0, 0, 0);
        auto* arrow = new QLabel(_header);
        arrow->setObjectName(QStringLiteral("packageExpandIcon"));
        arrow->setPixmap(framework::kitIconPixmap(
            expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), t.kit.grey,
            18));
        top->addWidget(arrow);
        QLabel* id = harnessElidedLine(group.packageId, _header);
        id->setObjectName(QStringLiteral("packageGroupId"));
        QFont semi = id->font();
        semi.setWeight(QFont::DemiBold);
        id->setFont(semi);
        top->addWidget(id);
        QLabel* count = packageChip(
            QString::number(group.versions.size()) + QStringLiteral(" 个版本"), _header);
        count->setObjectName(QStringLiteral("packageVersionCount"));
        top->addWidget(count);
        top->addStretch(1);
        column->addWidget(_header);
        if (!expanded) return;
        auto* divider = new QFrame(_body);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
        for (const HarnessPackageRecord& record : group.versions) {
            column->addWidget(new PackageVersionRow(record, state, _body));
        }
        orderControlsAfterCard(_body);
    }

protected:
    bool togglesAt(const QPoint& pos) const override {
        return _header && _header->rect().contains(_header->mapFrom(this, pos));
    }
    void toggle() override {
        if (!_model) return;
        _state->toggleExpanded(_state->selectedKind(), _model->group(_row).packageId);
        _model->touch(_row);
    }

private:
    QVBoxLayout* _outer;
    QWidget* _body = nullptr;
    QWidget* _header = nullptr;
    HarnessPackageGroupModel* _model = nullptr;
    HarnessPackageRegistryTabState* _state = nullptr;
    int _row = 0;
};

class PackageGroupDelegate : public framework::VirtualListDelegate {
public:
    PackageGroupDelegate(HarnessPackageGroupModel* model, HarnessPackageRegistryTabState* state)
        : _model(model), _state(state) {}
    QWidget* createWidget(int, QWidget* parent) override { return new PackageGroupCard(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        static_cast<PackageGroupCard*>(widget)->bind(_model, _state, index.row());
    }
    void releaseWidget(QWidget*, QVariantHash&) override {}
    int estimateHeight(const QModelIndex&, int) const override { return 48; }

private:
    HarnessPackageGroupModel* _model;
    HarnessPackageRegistryTabState* _state;
};

HarnessPackageRegistryTabState::HarnessPackageRegistryTabState(
    std::shared_ptr<models::HarnessApi> api, HarnessPackageReload reload, QWidget* view)
    : QObject(view), _api(std::move(api)), _reload(std::move(reload)), _view(view) {}

void HarnessPackageRegistryTabState::setSelectedKind(int kind) {
    _selectedKind = kind;
    Q_EMIT changed();
}

void HarnessPackageRegistryTabState::toggleExpanded(int kind, const QString& packageId) {
    if (!_expanded[kind].remove(packageId)) _expanded[kind].insert(packageId);
}

HarnessPackageFilterChange HarnessPackageRegistryTabState::currentFilters() const {
    return {_statusFilter, _groupFilter.value_or(QString())};
}

void HarnessPackageRegistryTabState::chooseGroup(const std::optional<QString>& groupId) {
    _groupFilter = groupId && !groupId->isEmpty() ? groupId : std::nullopt;
    Q_EMIT changed();
    HarnessPackageFilterChange change;
    change.status = _statusFilter;
    change.groupId = _groupFilter.value_or(QString());
    framework::fireAndForget(_reload(change), QStringLiteral("harness package reload"));
}

void HarnessPackageRegistryTabState::showGroupPicker(QWidget* context) {
    QVariantList choices{QVariant()};
    for (HarnessPackageGroup::Entry e : HarnessPackageGroup::values()) {
        choices.append(HarnessPackageGroup::id(e));
    }
    const auto label = [](const QVariant& v) {
        return HarnessSettingsPanel::packageGroupChipText(v.isValid() ? std::optional(v.toString())
                                                                      : std::nullopt);
    };
    const QVariant current = _groupFilter ? QVariant(*_groupFilter) : QVariant();
    QPointer<HarnessPackageRegistryTabState> self(this);
    framework::fireAndForget(
        showSingleDimensionPicker(
            context, choices, QStringLiteral("组别过滤"), label, current,
            [self](const QVariant& chosen) {
                if (!self) return;
                self->_groupFilter =
                    chosen.isValid() ? std::optional(chosen.toString()) : std::nullopt;
                Q_EMIT self->changed();
                HarnessPackageFilterChange change;
                change.groupId = self->_groupFilter.value_or(QString());
                framework::fireAndForget(self->_reload(change),
                                         QStringLiteral("harness package reload"));
            }),
        QStringLiteral("harness group picker"));
}

void HarnessPackageRegistryTabState::showStatusPicker(QWidget* context) {
    const QVariantList choices{QVariant(), qint64(1), qint64(0)};
    const auto label = [](const QVariant& v) {
        return HarnessSettingsPanel::packageStatusChipText(
            v.isValid() ? std::optional(v.toLongLong()) : std::nullopt);
    };
    const QVariant current = _statusFilter ? QVariant(*_statusFilter) : QVariant();
    QPointer<HarnessPackageRegistryTabState> self(this);
    framework::fireAndForget(
        showSingleDimensionPicker(
            context, choices, QStringLiteral("状态过滤"), label, current,
            [self](const QVariant& chosen) {
                if (!self) return;
                self->_statusFilter =
                    chosen.isValid() ? std::optional(chosen.toLongLong()) : std::nullopt;
                Q_EMIT self->changed();
                HarnessPackageFilterChange change;
                change.status = self->_statusFilter;
                framework::fireAndForget(self->_reload(change),
                                         QStringLiteral("harness package reload"));
            }),
        QStringLiteral("harness status picker"));
}

QCoro::Task<> HarnessPackageRegistryTabState::confirmDelete(HarnessPackageRecord record) {
    const PackageRowFields f = packageRowFields(record);
    const std::optional<QString> packageId = harnessPackageId(record);
    auto* dialog =
        new HarnessDialog(_view, QStringLiteral("确认删除"), 320, QStringLiteral("删除"));
    dialog->setObjectName(QStringLiteral("packageDeleteDialog"));
    const auto& t = framework::AppTheme::tokens();
    QPalette danger = dialog->applyButton()->palette();
    danger.setColor(QPalette::Button, t.scheme.error);
    danger.setColor(QPalette::ButtonText, t.kit.white);
    dialog->applyButton()->setPalette(danger);
    dialog->content()->addWidget(harnessWrappedLabel(
        QStringLiteral("删除 ") + packageId.value_or(QStringLiteral("null")) +
            QStringLiteral(" v") + f.version.value_or(QStringLiteral("null")) + u'？',
        dialog));
    const bool confirmed = co_await HarnessDialog::run(_view, dialog);
    if (!confirmed) co_return;
    QCoro::Task<> run = deleteRecord(record);
    try {
        co_await std::move(run);
    } catch (const std::exception& e) {
        framework::Application::toast(QStringLiteral("删除失败：") + harnessFailureText(e));
    }
}

QCoro::Task<> HarnessPackageRegistryTabState::deleteRecord(const HarnessPackageRecord& record) {
    const std::optional<qint64> id =
        std::visit([](const auto& r) -> std::optional<qint64> { return r.id; }, record);
    if (!id) throw std::runtime_error("该版本没有 id");
    models::DeleteHarnessPackageRequest body;
    body.id = *id;
    const std::shared_ptr<models::HarnessApi> api = _api;
    QCoro::Task<bool> removal = record.index() == 0   ? api->deleteHarnessPluginPackage(body)
                                : record.index() == 1 ? api->deleteHarnessSkillPackage(body)
                                                      : api->deleteHarnessScenarioPackage(body);
    // Unset when the tab went before the answer.
    std::optional<bool> removed;
    QCoro::Task<> answered =
        framework::bindAwait(this, std::move(removal), [&removed](bool r) { removed = r; });
    co_await std::move(answered);
    if (!removed) co_return;
    if (!*removed) {
        framework::Application::toast(QStringLiteral("删除失败：服务端未删除该版本"));
        co_return;
    }
    framework::Application::toast(QStringLiteral("已删除"));
    co_await _reload(currentFilters());
}

void HarnessPackageGroupModel::setGroups(QList<HarnessPackageVersions> groups) {
    beginResetModel();
    _groups = std::move(groups);
    ++_generation;
    endResetModel();
}

void HarnessPackageGroupModel::touch(int row) {
    _revisions[_groups[row].packageId] += 1;
    Q_EMIT dataChanged(index(row), index(row));
}

int HarnessPackageGroupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_groups.size());
}

QVariant HarnessPackageGroupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _groups.size()) return {};
    switch (role) {
        case framework::VirtualListView::KeyRole:
            return _groups[index.row()].packageId;
        case framework::VirtualListView::RevisionRole:
            // A new load may change a card's versions under the same key.
            return (_generation << 20) + _revisions.value(_groups[index.row()].packageId);
        case framework::VirtualListView::KindRole:
            return 0;
        default:
            return {};
    }
}

HarnessPackageRegistryTab::HarnessPackageRegistryTab(std::shared_ptr<models::HarnessApi> api,
                                                     HarnessPackageReload reload, QWidget* parent)
    : QWidget(parent),
      _state(new HarnessPackageRegistryTabState(std::move(api), std::move(reload), this)),
      _model(new HarnessPackageGroupModel(this)),
      _delegate(std::make_unique<PackageGroupDelegate>(_model, _state)) {
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    auto* header = new QHBoxLayout();
    _segments = new QButtonGroup(this);
    _segments->setExclusive(true);
    for (int kind = 0; kind < 3; ++kind) {
        auto* segment = new QToolButton(this);
        segment->setObjectName(QStringLiteral("packageKindSegment"));
        segment->setText(QString::fromUtf8(kPackageKindSegments[kind]));
        segment->setCheckable(true);
        segment->setChecked(kind == 0);
        _segments->addButton(segment, kind);
        header->addWidget(segment);
    }
    connect(_segments, &QButtonGroup::idClicked, _state,
            &HarnessPackageRegistryTabState::setSelectedKind);
    _groups = new QComboBox(this);
    _groups->setObjectName(QStringLiteral("packageGroupDropDown"));
    _groups->addItem(QStringLiteral("全部组别"));
    for (HarnessPackageGroup::Entry e : HarnessPackageGroup::values()) {
        _groups->addItem(HarnessPackageGroup::label(e), HarnessPackageGroup::id(e));
    }
    QFont small = _groups->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    _groups->setFont(small);
    connect(_groups, &QComboBox::activated, _state, [this](int index) {
        const QVariant id = _groups->itemData(index);
        _state->chooseGroup(id.isValid() ? std::optional(id.toString()) : std::nullopt);
    });
    header->addWidget(_groups);
    header->addStretch(1);
    _count = harnessLabel({}, this, t.scheme.outline);
    _count->setObjectName(QStringLiteral("packageCount"));
    _count->setFont(small);
    header->addWidget(_count);
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    _empty = harnessLabel({}, this, t.scheme.outline);
    _empty->setObjectName(QStringLiteral("packageEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    column->addWidget(_empty, 1);
    _list = new framework::VirtualListView(this);
    _list->setObjectName(QStringLiteral("packageList"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    column->addWidget(_list, 1);
    connect(_state, &HarnessPackageRegistryTabState::changed, this,
            &HarnessPackageRegistryTab::redraw);
    redraw();
}

HarnessPackageRegistryTab::~HarnessPackageRegistryTab() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _list;
}

void HarnessPackageRegistryTab::setPages(
    const std::optional<models::HarnessPagedResponse<models::HarnessPluginPackage>>& plugins,
    const std::optional<models::HarnessPagedResponse<models::HarnessSkillPackage>>& skills,
    const std::optional<models::HarnessPagedResponse<models::HarnessScenarioPackage>>& scenarios) {
    const auto store = [this](int kind, const auto& page) {
        if (!page) {
            _records[kind].reset();
            return;
        }
        _records[kind] = packageRecordsOf(page);
        _counts[kind] = page->total.value_or(page->items.size());
    };
    store(0, plugins);
    store(1, skills);
    store(2, scenarios);
    redraw();
}

void HarnessPackageRegistryTab::redraw() {
    const int kind = _state->selectedKind();
    if (QAbstractButton* segment = _segments->button(kind)) segment->setChecked(true);
    const std::optional<QString>& filter = _state->groupFilter();
    _groups->setCurrentIndex(filter ? std::max(0, _groups->findData(*filter)) : 0);
    const std::optional<QList<HarnessPackageRecord>>& records = _records[kind];
    _count->setVisible(records.has_value());
    if (records) _count->setText(QString::number(_counts[kind]) + QStringLiteral(" 条"));
    const bool empty = !records || records->isEmpty();
    _empty->setText(QString::fromUtf8(kPackageKindEmpty[kind]));
    _empty->setVisible(empty);
    _list->setVisible(!empty);
    _model->setGroups(empty ? QList<HarnessPackageVersions>{} : groupPackageVersions(*records));
}

}  // namespace velmora
