#include "client/features/export/widgets/data_type_tab_section.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <optional>

#include "client/features/export/controllers/export_controller.h"
#include "client/features/export/widgets/data_type_selector.h"
#include "client/features/export/widgets/device_health_data_type_selector.h"
#include "client/features/export/widgets/export_styles.h"
#include "client/features/export/widgets/icon_selectable_chip.h"
#include "client/features/export/widgets/patient_data_type_selector.h"

namespace client {

namespace {

const QString kTabNames[4] = {QStringLiteral("问卷数据"), QStringLiteral("表单数据"),
                              QStringLiteral("设备数据"), QStringLiteral("临床数据")};

// Tabs chosen by a tap or the keyboard only: the wheel goes on to the scrolling page, which the
// tabs pass under the pointer while the user scrolls it.
class TapOnlyTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

QLabel* note(const QString& text, const ExportHue& hue, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("ⓘ ") + text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px;"
                                        " padding: 8px;")
                             .arg(hue.shade50.name(), hue.shade700.name()));
    return label;
}

// The widgets inside `content` that can take the focus, in the focus chain's order (the chain
// can be rearranged only among such widgets). They need not follow `content` in the chain.
QList<QWidget*> chainOf(QWidget* content) {
    QList<QWidget*> out;
    for (QWidget* w = content->nextInFocusChain(); w != content; w = w->nextInFocusChain()) {
        if (w->focusPolicy() != Qt::NoFocus && content->isAncestorOf(w)) out.append(w);
    }
    return out;
}

// What names a control across a rebuild: its text (a chip keeps its name when it moves between
// the selected and the available ones).
QString controlName(const QWidget* w) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (const auto* chip = qobject_cast<const IconSelectableChip*>(w)) return chip->label()->text();
    return QString();
}

bool takesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled(); }

// The unselected configurations whose name holds the search text.
QList<framework::ChatConfig> available(const QList<framework::ChatConfig>& configs,
                                       const QList<qint64>& selected, const QString& search) {
    QList<framework::ChatConfig> out;
    const QString needle = search.trimmed();
    for (const auto& config : configs) {
        if (selected.contains(config.id)) continue;
        if (!needle.isEmpty() && !config.name.contains(needle, Qt::CaseInsensitive)) continue;
        out.append(config);
    }
    return out;
}

}  // namespace

DataTypeTabSection::DataTypeTabSection(QWidget* parent)
    : QWidget(parent),
      _tabs(new TapOnlyTabBar(this)),
      _filterBar(new QWidget(this)),
      _byTenant(new QPushButton(QStringLiteral("按商户"), _filterBar)),
      _byGroup(new QPushButton(QStringLiteral("按分组"), _filterBar)),
      _pages(new QStackedWidget(this)),
      _quizSearch(new QLineEdit(this)),
      _formSearch(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    _tabs->setExpanding(true);
    layout->addWidget(_tabs);
    auto* bar = new QHBoxLayout(_filterBar);
    bar->setContentsMargins(0, 0, 0, 0);
    auto* range = new QLabel(QStringLiteral("数据范围："), _filterBar);
    range->setStyleSheet(QStringLiteral("color: #757575;"));
    bar->addWidget(range);
    bar->addWidget(_byTenant);
    bar->addWidget(_byGroup);
    bar->addStretch(1);
    layout->addWidget(_filterBar);
    layout->addWidget(_pages);
    for (int i = 0; i < 4; ++i) {
        _tabs->addTab(kTabNames[i]);
        auto* page = new QWidget(_pages);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 8, 0, 0);
        if (i == quiz || i == form) {
            QLineEdit* search = i == quiz ? _quizSearch : _formSearch;
            search->setParent(page);
            search->setPlaceholderText(i == quiz ? QStringLiteral("搜索问卷...")
                                                 : QStringLiteral("搜索表单..."));
            search->setClearButtonEnabled(true);
            column->addWidget(search);
            const Kind kind = Kind(i);
            connect(search, &QLineEdit::textChanged, this, [this, kind] { rebuild(kind); });
        } else if (i == device) {
            column->addWidget(note(QStringLiteral("设备健康数据需要被试关联用户账号（userId）"),
                                   ExportHue::purple(), page));
        } else {
            column->addWidget(note(QStringLiteral("临床数据需要被试关联患者信息（患者索引/编号）"),
                                   ExportHue::orange(), page));
        }
        column->addStretch(1);
        _pages->addWidget(page);
    }
    connect(_byTenant, &QPushButton::clicked, this, [this] { Q_EMIT filterModeChanged(false); });
    connect(_byGroup, &QPushButton::clicked, this, [this] { Q_EMIT filterModeChanged(true); });
    connect(_tabs, &QTabBar::currentChanged, this, &DataTypeTabSection::_onTabChanged);
    _onTabChanged(0);
}

QWidget* DataTypeTabSection::page(Kind kind) const { return _pages->widget(kind); }

void DataTypeTabSection::_onTabChanged(int index) {
    _pages->setCurrentIndex(index);
    _filterBar->setVisible(index == quiz || index == form);
}

void DataTypeTabSection::refresh(const ExportController& c, bool enabled) {
    _controller = &c;
    _enabled = enabled;
    const qsizetype counts[4] = {c.selectedQuizIds.size(), c.selectedFormIds.size(),
                                 c.selectedDeviceHealthDataTypes.size(),
                                 c.selectedPatientDataTypes.size()};
    for (int i = 0; i < 4; ++i) {
        _tabs->setTabText(i, counts[i] > 0
                                 ? QStringLiteral("%1 (%2)").arg(kTabNames[i]).arg(counts[i])
                                 : kTabNames[i]);
    }
    const QString current = QStringLiteral(
        "font-weight: bold; color: #3F51B5;"
        " border: 1px solid #3F51B5; border-radius: 12px;"
        " padding: 3px 10px; background: #E8EAF6;");
    const QString other = QStringLiteral(
        "color: #757575; border: 1px solid #E0E0E0;"
        " border-radius: 12px; padding: 3px 10px;");
    _byGroup->setStyleSheet(c.filterByGroupNav ? current : other);
    _byTenant->setStyleSheet(c.filterByGroupNav ? other : current);
    for (Kind kind : {quiz, form, device, clinical}) rebuild(kind);
}

void DataTypeTabSection::rebuild(Kind kind) {
    if (!_controller) return;
    if (auto* clinicalSelector = qobject_cast<PatientDataTypeSelector*>(_contents[kind])) {
        // Updated in place, so its selected section animates.
        clinicalSelector->setInputs(clinicalInputs());
        return;
    }
    QWidget* page = _pages->widget(kind);
    auto* column = static_cast<QVBoxLayout*>(page->layout());
    std::optional<QString> focused;
    if (QWidget* old = _contents[kind]) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && old->isAncestorOf(focus)) {
            focused = controlName(focus);
            // Held here meanwhile: hiding the focused control would pass the focus on by Tab,
            // and the page would scroll to wherever that lands.
            _tabs->setFocus(Qt::OtherFocusReason);
        }
        // Later: a chip of it may be the sender of the click that asked for this rebuild.
        old->hide();
        old->deleteLater();
    }
    _contents[kind] = build(kind, page);
    column->insertWidget(column->count() - 1, _contents[kind]);
    _contents[kind]->show();  // now, not when the layout would, so it can take the keyboard
    placeInTabOrder(kind);
    if (focused) refocus(_contents[kind], *focused);
}

void DataTypeTabSection::placeInTabOrder(Kind kind) {
    // A new selector joins the window's chain at its end; Tab reads it where it stands: after
    // its search field, or after the selector of the kind before it.
    QWidget* before = kind == quiz ? _quizSearch : _formSearch;
    for (int k = form; k < kind; ++k) {
        if (!_contents[k]) continue;
        const QList<QWidget*> chain = chainOf(_contents[k]);
        if (!chain.isEmpty()) before = chain.last();
    }
    for (QWidget* w : chainOf(_contents[kind])) {
        QWidget::setTabOrder(before, w);
        before = w;
    }
}

void DataTypeTabSection::refocus(QWidget* content, const QString& name) {
    QWidget* first = nullptr;
    for (QWidget* w : chainOf(content)) {
        if (!takesTab(w) || !w->isVisibleTo(content)) continue;
        if (controlName(w) == name) return w->setFocus(Qt::OtherFocusReason);
        if (!first) first = w;
    }
    (first ? first : static_cast<QWidget*>(_tabs))->setFocus(Qt::OtherFocusReason);
}

QWidget* DataTypeTabSection::build(Kind kind, QWidget* parent) {
    const ExportController& c = *_controller;
    switch (kind) {
        case quiz:
        case form: {
            const bool isForm = kind == form;
            DataTypeSelector::Inputs in;
            in.isForm = isForm;
            in.configs = isForm ? c.filteredFormConfigs() : c.filteredQuizConfigs();
            in.selectedIds = isForm ? c.selectedFormIds : c.selectedQuizIds;
            in.availableConfigs = available(in.configs, in.selectedIds, searchField(kind)->text());
            in.isLoading = isForm ? c.isLoadingForms : c.isLoadingQuizzes;
            in.error = isForm ? c.formError : c.quizError;
            in.quizMetadata = c.quizMetadata;
            in.formMetadata = c.formMetadata;
            in.hasSelectAll = _enabled;
            in.hasRefreshMetadata = _enabled;
            auto* selector = new DataTypeSelector(in, parent);
            selector->setEnabled(_enabled);
            connect(selector, &DataTypeSelector::toggled, this,
                    [this, kind](qint64 id, bool on) { Q_EMIT toggled(kind, id, on); });
            connect(selector, &DataTypeSelector::selectAllRequested, this,
                    [this, kind] { Q_EMIT selectAllRequested(kind); });
            connect(selector, &DataTypeSelector::refreshMetadataRequested, this,
                    [this, kind] { Q_EMIT refreshRequested(kind); });
            return selector;
        }
        case device: {
            DeviceHealthDataTypeSelector::Inputs in;
            in.dataTypes = c.deviceHealthDataTypes;
            in.selectedTypes = c.selectedDeviceHealthDataTypes;
            in.enabled = _enabled;
            in.isLoading = c.isLoadingDeviceHealthMetadata;
            in.metadata = c.deviceHealthMetadata;
            in.hasSelectAll = _enabled;
            in.hasRefresh = _enabled;
            auto* selector = new DeviceHealthDataTypeSelector(in, parent);
            connect(selector, &DeviceHealthDataTypeSelector::toggled, this,
                    [this](qint64 code, bool on) { Q_EMIT toggled(device, code, on); });
            connect(selector, &DeviceHealthDataTypeSelector::selectAllRequested, this,
                    [this] { Q_EMIT selectAllRequested(device); });
            connect(selector, &DeviceHealthDataTypeSelector::refreshRequested, this,
                    [this] { Q_EMIT refreshRequested(device); });
            return selector;
        }
        case clinical:
            break;
    }
    auto* selector = new PatientDataTypeSelector(clinicalInputs(), parent);
    connect(selector, &PatientDataTypeSelector::typeToggled, this,
            [this](qint64 code, bool on) { Q_EMIT toggled(clinical, code, on); });
    connect(selector, &PatientDataTypeSelector::selectAllRequested, this,
            [this] { Q_EMIT selectAllRequested(clinical); });
    connect(selector, &PatientDataTypeSelector::refreshMetadataRequested, this,
            [this] { Q_EMIT refreshRequested(clinical); });
    return selector;
}

PatientDataTypeSelector::Inputs DataTypeTabSection::clinicalInputs() const {
    const ExportController& c = *_controller;
    PatientDataTypeSelector::Inputs in;
    in.dataTypes = c.patientDataTypes;
    in.selectedTypes = c.selectedPatientDataTypes;
    in.enabled = _enabled;
    in.isLoading = c.isLoadingPatientMetadata;
    in.metadata = c.patientMetadata;
    in.hasSelectAll = _enabled;
    in.hasRefreshMetadata = _enabled;
    return in;
}

}  // namespace client
