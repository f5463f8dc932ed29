#include "velmora/widgets/harness/widgets/harness_detail_release_section.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_settings_utils.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"
#include "velmora/widgets/harness/widgets/harness_policy_validation.h"

namespace velmora {

using models::HarnessManifestRelease;

namespace {

QLabel* releaseHeading(const QString& icon, const QColor& colour, const QString& text,
                       QWidget* parent, QHBoxLayout* row) {
    auto* glyph = new QLabel(parent);
    glyph->setPixmap(framework::kitIconPixmap(icon, colour, 18));
    row->addWidget(glyph);
    QLabel* label = harnessLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    row->addWidget(label);
    row->addStretch(1);
    return label;
}

QFrame* releaseSectionCard(QWidget* parent, const char* name) {
    auto* card = new QFrame(parent);
    card->setObjectName(QString::fromLatin1(name));
    card->setFrameShape(QFrame::StyledPanel);
    return card;
}

QString firstIds(const QList<QString>& ids) {
    return QStringList(ids.mid(0, 12)).join(QStringLiteral(", "));
}

}  // namespace

QWidget* buildPreflightValidationCard(const QList<QString>& issues, QWidget* parent) {
    const auto& t = framework::AppTheme::tokens();
    QFrame* card = releaseSectionCard(parent, "preflightValidationCard");
    auto* column = new QVBoxLayout(card);
    auto* heading = new QHBoxLayout();
    releaseHeading(
        issues.isEmpty() ? QStringLiteral("verified_user") : QStringLiteral("warning_rounded"),
        issues.isEmpty() ? t.kit.green : t.kit.orange, QStringLiteral("发布前校验面板"), card,
        heading);
    column->addLayout(heading);
    if (issues.isEmpty()) {
        column->addWidget(
            harnessWrappedLabel(QStringLiteral("校验通过：当前草稿未发现阻断问题。"), card));
    }
    for (const QString& issue : issues) {
        QLabel* line = harnessWrappedLabel(QStringLiteral("• ") + issue, card);
        line->setObjectName(QStringLiteral("preflightIssue"));
        column->addWidget(line);
    }
    return card;
}

QWidget* buildDraftDiffCard(const HarnessDraftDiffResult& diff, bool hasBaseline,
                            const std::optional<HarnessManifestRelease>& latest, QWidget* parent) {
    const auto& t = framework::AppTheme::tokens();
    QFrame* card = releaseSectionCard(parent, "draftDiffCard");
    auto* column = new QVBoxLayout(card);
    auto* heading = new QHBoxLayout();
    releaseHeading(QStringLiteral("difference"), t.scheme.primary, QStringLiteral("草稿差异预览"),
                   card, heading);
    column->addLayout(heading);
    const QString baseline = !latest ? QStringLiteral("无发布基线")
                                     : latest->manifestVersion.value_or(QStringLiteral("未知版本"));
    QLabel* baselineLine = harnessLabel(QStringLiteral("对比基线: ") + baseline, card);
    baselineLine->setObjectName(QStringLiteral("diffBaseline"));
    column->addWidget(baselineLine);
    if (!hasBaseline) {
        QLabel* missing = harnessWrappedLabel(
            QStringLiteral("当前发布记录缺少 manifest 明细，无法计算完整差异。"), card,
            t.kit.orange);
        missing->setObjectName(QStringLiteral("diffMissingManifest"));
        column->addWidget(missing);
    }
    auto* chips = new QWidget(card);
    auto* flow = new framework::FlowLayout(8, 6, chips);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const auto& [label, count, name] :
         {std::tuple{"新增 ", int(diff.added.size()), "diffAddedChip"},
          std::tuple{"删除 ", int(diff.removed.size()), "diffRemovedChip"},
          std::tuple{"不变 ", diff.unchangedCount, "diffUnchangedChip"}}) {
        QLabel* chip = harnessLabel(QString::fromUtf8(label) + QString::number(count), chips);
        chip->setObjectName(QString::fromLatin1(name));
        chip->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 10px; "
                                           "padding: 2px 8px; }")
                                .arg(t.scheme.outlineVariant.name()));
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    if (!diff.added.isEmpty()) {
        QLabel* added = harnessWrappedLabel(QStringLiteral("新增: ") + firstIds(diff.added), card);
        added->setObjectName(QStringLiteral("diffAddedIds"));
        column->addWidget(added);
    }
    if (!diff.removed.isEmpty()) {
        QLabel* removed =
            harnessWrappedLabel(QStringLiteral("删除: ") + firstIds(diff.removed), card);
        removed->setObjectName(QStringLiteral("diffRemovedIds"));
        column->addWidget(removed);
    }
    return card;
}

HarnessDraftCheckCards::HarnessDraftCheckCards(HarnessDetailSettingsPageState* state,
                                               QWidget* parent)
    : QWidget(parent), _state(state), _column(new QVBoxLayout(this)) {
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(8);
    for (auto signal : {&HarnessDetailSettingsPageState::dataLoaded,
                        &HarnessDetailSettingsPageState::draftChanged,
                        &HarnessDetailSettingsPageState::draftEdited}) {
        connect(_state, signal, this, &HarnessDraftCheckCards::rebuild);
    }
    rebuild();
}

void HarnessDraftCheckCards::rebuild() {
    // Hidden sections follow when shown again; the draft is typed in elsewhere.
    while (QLayoutItem* item = _column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& releases = _state->releaseResponse();
    const std::optional<HarnessManifestRelease> latest =
        pickLatestRelease(releases ? releases->items : QList<HarnessManifestRelease>{});
    const std::optional<QSet<QString>> released = extractReleasedIds(latest, _state->policyType());
    const HarnessDraftDiffResult diff =
        buildDiffResult(extractCurrentDraftIds(_state->draft(), _state->policyType()), released);
    _column->addWidget(buildPreflightValidationCard(
        collectPolicyValidationIssues(_state->draft(), _state->policyType(),
                                      _state->clientPlatform()),
        this));
    _column->addWidget(buildDraftDiffCard(diff, released.has_value(), latest, this));
}

HarnessPreflightWorkspace::HarnessPreflightWorkspace(HarnessDetailSettingsPageState* state,
                                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("detailPreflightSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(new HarnessDraftCheckCards(state, body));
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll);
}

// One release: its version with the status pill, platform, profile and time, "发布" and "回滚".
class DetailReleaseCard : public QFrame {
public:
    explicit DetailReleaseCard(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("detailReleaseCard"));
        setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        auto* column = new QVBoxLayout();
        auto* top = new QHBoxLayout();
        _version = harnessLabel({}, this);
        _version->setObjectName(QStringLiteral("detailReleaseVersion"));
        QFont big = _version->font();
        big.setPixelSize(15);
        big.setWeight(QFont::DemiBold);
        _version->setFont(big);
        top->addWidget(_version);
        _status = harnessLabel({}, this);
        _status->setObjectName(QStringLiteral("detailReleaseStatus"));
        top->addWidget(_status);
        top->addStretch(1);
        column->addLayout(top);
        _meta = harnessLabel({}, this, framework::AppTheme::tokens().kit.grey);
        _meta->setObjectName(QStringLiteral("detailReleaseMeta"));
        QFont small = _meta->font();
        small.setPixelSize(12);
        _meta->setFont(small);
        column->addWidget(_meta);
        row->addLayout(column, 1);
        _publish = new QPushButton(QStringLiteral("发布"), this);
        _publish->setObjectName(QStringLiteral("detailReleasePublish"));
        _publish->setAutoDefault(false);
        row->addWidget(_publish);
        _rollback = new QPushButton(QStringLiteral("回滚"), this);
        _rollback->setObjectName(QStringLiteral("detailReleaseRollback"));
        _rollback->setAutoDefault(false);
        QPalette danger = _rollback->palette();
        danger.setColor(QPalette::ButtonText, framework::AppTheme::tokens().scheme.error);
        _rollback->setPalette(danger);
        row->addWidget(_rollback);
        QObject::connect(_publish, &QPushButton::clicked, this, [this] {
            if (_state) {
                framework::fireAndForget(_state->publishRelease(_release),
                                         QStringLiteral("harness detail publish"));
            }
        });
        QObject::connect(_rollback, &QPushButton::clicked, this, [this] {
            if (_state) {
                framework::fireAndForget(_state->rollbackRelease(_release),
                                         QStringLiteral("harness detail rollback"));
            }
        });
    }

    void bind(HarnessDetailSettingsPageState* state, const HarnessManifestRelease& release) {
        _state = state;
        _release = release;
        _version->setText(release.manifestVersion.value_or(QStringLiteral("-")));
        const QColor colour = harnessReleaseStatusColour(release.status);
        QColor fill = colour;
        fill.setAlphaF(0.12);
        QColor border = colour;
        border.setAlphaF(0.4);
        _status->setText(QStringLiteral("● ") +
                         HarnessSettingsUtils::releaseStatusText(release.status));
        _status->setStyleSheet(
            QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                           "border-radius: 9px; padding: 1px 8px; }")
                .arg(colour.name(), fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
        _meta->setText(
            release.clientPlatform.value_or(QStringLiteral("-")) + QStringLiteral("  ·  ") +
            release.executionProfile.value_or(QStringLiteral("-")) + QStringLiteral("  ·  ") +
            HarnessSettingsUtils::formatTimestamp(release.updatedAt));
        const bool idle = !state->loading();
        // A published release is not published again.
        _publish->setEnabled(idle && release.status != 2);
        _rollback->setEnabled(idle);
    }

    void reset() { _state = nullptr; }

private:
    HarnessDetailSettingsPageState* _state = nullptr;
    HarnessManifestRelease _release;
    QLabel* _version;
    QLabel* _status;
    QLabel* _meta;
    QPushButton* _publish;
    QPushButton* _rollback;
};

class DetailReleaseCardDelegate : public framework::VirtualListDelegate {
public:
    explicit DetailReleaseCardDelegate(HarnessDetailReleaseCenter* center) : _center(center) {}
    QWidget* createWidget(int, QWidget* parent) override { return new DetailReleaseCard(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        static_cast<DetailReleaseCard*>(widget)->bind(_center->state(),
                                                      _center->model()->record(index.row()));
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        static_cast<DetailReleaseCard*>(widget)->reset();
    }
    int estimateHeight(const QModelIndex&, int) const override { return 64; }

private:
    HarnessDetailReleaseCenter* _center;
};

HarnessDetailReleaseCenter::HarnessDetailReleaseCenter(HarnessDetailSettingsPageState* state,
                                                       QWidget* parent)
    : QWidget(parent),
      _state(state),
      _model(new HarnessDetailReleaseModel(this)),
      _delegate(std::make_unique<DetailReleaseCardDelegate>(this)) {
    setObjectName(QStringLiteral("detailReleaseSection"));
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout();
    QLabel* title = harnessLabel(QStringLiteral("发布中心"), this);
    QFont font = title->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    header->addWidget(title);
    header->addStretch(1);
    _create = new QPushButton(framework::kitIcon(QStringLiteral("add"), t.scheme.primary, 16),
                              QStringLiteral("编译并发布新版本"), this);
    _create->setObjectName(QStringLiteral("detailReleaseCreate"));
    _create->setAutoDefault(false);
    _create->setDefault(true);
    connect(_create, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(_state->createNewReleaseDraft(),
                                 QStringLiteral("harness detail release"));
    });
    header->addWidget(_create);
    column->addLayout(header);
    // The check cards and the list share the height; the list scrolls on its own.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* checksScroll = new QScrollArea(splitter);
    checksScroll->setFrameShape(QFrame::NoFrame);
    checksScroll->setWidgetResizable(true);
    checksScroll->setWidget(new HarnessDraftCheckCards(_state, checksScroll));
    splitter->addWidget(checksScroll);
    _list = new framework::VirtualListView(splitter);
    _list->setObjectName(QStringLiteral("detailReleaseList"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    splitter->addWidget(_list);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    column->addWidget(splitter, 1);

    connect(_state, &HarnessDetailSettingsPageState::dataLoaded, this, [this] {
        const auto& page = _state->releaseResponse();
        _model->setRecords(page ? page->items : QList<HarnessManifestRelease>{});
    });
    connect(_state, &HarnessDetailSettingsPageState::loadingChanged, this, [this] {
        _create->setEnabled(!_state->loading());
        _model->touchAll();
    });
}

HarnessDetailReleaseCenter::~HarnessDetailReleaseCenter() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _list;
}

}  // namespace velmora
