#include "velmora/widgets/harness/widgets/harness_release_center_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/constants/code_labels.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/stores/language_type.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_release_dialogs.h"
#include "velmora/widgets/harness/harness_settings_utils.h"

namespace velmora {

namespace {

using models::HarnessManifestRelease;

constexpr int kMetaKeptWidth = 128;

// A bar in one colour. It paints itself: the application's style sheet draws a frame's own
// background over a palette colour.
class ColourStripe : public QWidget {
public:
    using QWidget::QWidget;

    void setColour(const QColor& colour) {
        if (colour == _colour) return;
        _colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _colour); }

private:
    QColor _colour;
};

}  // namespace

// One release: a stripe in its status colour, the version and status badge, four meta chips and
// the actions its status offers.
class ReleaseCard : public QFrame {
public:
    explicit ReleaseCard(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("releaseCard"));
        setFrameShape(QFrame::StyledPanel);
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        _stripe = new ColourStripe(this);
        _stripe->setObjectName(QStringLiteral("releaseStripe"));
        _stripe->setFixedWidth(4);
        outer->addWidget(_stripe);
        auto* column = new QVBoxLayout();
        column->setContentsMargins(10, 8, 10, 8);
        outer->addLayout(column, 1);
        auto* top = new QHBoxLayout();
        _version = harnessElidedLabel({}, 1, this);
        _version->setObjectName(QStringLiteral("releaseVersion"));
        QFont big = _version->font();
        big.setPixelSize(15);
        big.setWeight(QFont::DemiBold);
        _version->setFont(big);
        top->addWidget(_version, 1);
        _badge = harnessLabel({}, this);
        _badge->setObjectName(QStringLiteral("releaseStatusBadge"));
        top->addWidget(_badge);
        column->addLayout(top);
        // Four short chips: one row, which keeps its height when a card is bound again.
        auto* metaHolder = new QWidget(this);
        auto* meta = new QHBoxLayout(metaHolder);
        meta->setContentsMargins(0, 0, 0, 0);
        meta->setSpacing(8);
        const QColor grey = framework::AppTheme::tokens().kit.grey;
        for (const char* icon : {"phone_iphone", "speed", "label", "access_time"}) {
            auto* chip = new QWidget(metaHolder);
            auto* row = new QHBoxLayout(chip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(3);
            auto* glyph = new QLabel(chip);
            glyph->setPixmap(framework::kitIconPixmap(QString::fromLatin1(icon), grey, 12));
            row->addWidget(glyph);
            framework::ElidedLabel* text = harnessElidedLine({}, chip, grey);
            text->setObjectName(QStringLiteral("releaseMeta"));
            QFont small = text->font();
            small.setPixelSize(12);
            text->setFont(small);
            row->addWidget(text);
            _meta.append(text);
            meta->addWidget(chip);
        }
        meta->addStretch(1);
        column->addWidget(metaHolder);
        auto* actions = new QHBoxLayout();
        _detail = new QPushButton(QStringLiteral("详情 / 编译"), this);
        _detail->setObjectName(QStringLiteral("releaseDetailButton"));
        _publish = new QPushButton(QStringLiteral("发布"), this);
        _publish->setObjectName(QStringLiteral("releasePublishButton"));
        _rollback = new QPushButton(QStringLiteral("回滚"), this);
        _rollback->setObjectName(QStringLiteral("releaseRollbackButton"));
        QPalette danger = _rollback->palette();
        danger.setColor(QPalette::ButtonText, framework::AppTheme::tokens().scheme.error);
        _rollback->setPalette(danger);
        actions->addWidget(_detail);
        actions->addWidget(_publish);
        actions->addWidget(_rollback);
        actions->addStretch(1);
        column->addLayout(actions);
        connect(_detail, &QPushButton::clicked, this, [this] {
            if (_tab) _tab->openDetail(_release);
        });
        connect(_publish, &QPushButton::clicked, this, [this] {
            if (_tab) _tab->publish(_release);
        });
        connect(_rollback, &QPushButton::clicked, this, [this] {
            if (_tab) _tab->rollback(_release);
        });
    }

    void bind(HarnessReleaseCenterTab* tab, const HarnessManifestRelease& release, bool busy) {
        _tab = tab;
        _release = release;
        const QColor colour = harnessReleaseStatusColour(release.status);
        _stripe->setColour(colour);
        _version->setFullText(harnessFieldText(release.manifestVersion));
        _badge->setText(QStringLiteral("● ") +
                        HarnessSettingsUtils::releaseStatusText(release.status));
        QColor tint = colour;
        tint.setAlphaF(0.12);
        QColor border = colour;
        border.setAlphaF(0.4);
        _badge->setStyleSheet(
            QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                           "border-radius: 8px; padding: 1px 6px; font-size: 12px; "
                           "font-weight: 600; }")
                .arg(colour.name(QColor::HexArgb), tint.name(QColor::HexArgb),
                     border.name(QColor::HexArgb)));
        _meta[0]->setFullText(harnessFieldText(release.clientPlatform));
        _meta[1]->setFullText(harnessFieldText(release.executionProfile));
        _meta[2]->setFullText(harnessFieldText(release.releaseChannel));
        _meta[3]->setFullText(HarnessSettingsUtils::formatTimestamp(release.updatedAt));
        // A long value gives way down to a few words; a short one beside it stays whole.
        for (framework::ElidedLabel* m : _meta) {
            m->setMinimumWidth(qMin(m->sizeHint().width(), kMetaKeptWidth));
        }
        _publish->setVisible(release.status == 1);
        _rollback->setVisible(release.status == 2);
        const bool waiting = tab->loading() || busy;
        _publish->setEnabled(!waiting);
        _rollback->setEnabled(!waiting);
    }

    void reset() {
        _tab = nullptr;
        _release = {};
    }

private:
    HarnessReleaseCenterTab* _tab = nullptr;
    HarnessManifestRelease _release;
    ColourStripe* _stripe;
    framework::ElidedLabel* _version;
    QLabel* _badge;
    QList<framework::ElidedLabel*> _meta;
    QPushButton* _detail;
    QPushButton* _publish;
    QPushButton* _rollback;
};

class ReleaseCardDelegate : public framework::VirtualListDelegate {
public:
    explicit ReleaseCardDelegate(HarnessReleaseCenterTab* tab) : _tab(tab) {}

    QWidget* createWidget(int, QWidget* parent) override { return new ReleaseCard(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        const HarnessManifestRelease& release = _tab->model()->record(index.row());
        static_cast<ReleaseCard*>(widget)->bind(_tab, release,
                                                release.id && _tab->model()->isBusy(*release.id));
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        static_cast<ReleaseCard*>(widget)->reset();
    }
    int estimateHeight(const QModelIndex&, int) const override { return 120; }

private:
    HarnessReleaseCenterTab* _tab;
};

void HarnessReleaseListModel::setBusy(qint64 id, bool busy) {
    if (busy) {
        _busy.insert(id);
    } else {
        _busy.remove(id);
    }
    touchAll();
}

HarnessReleaseCenterTab::HarnessReleaseCenterTab(std::shared_ptr<models::HarnessApi> api,
                                                 Actions actions, QWidget* parent)
    : QWidget(parent),
      _api(std::move(api)),
      _actions(std::move(actions)),
      _model(new HarnessReleaseListModel(this)),
      _delegate(std::make_unique<ReleaseCardDelegate>(this)) {
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* heading = new QHBoxLayout();
    QLabel* title = harnessLabel(QStringLiteral("发布记录"), this);
    QFont bold = title->font();
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    heading->addWidget(title);
    _count = harnessLabel({}, this);
    _count->setObjectName(QStringLiteral("releaseCountChip"));
    heading->addWidget(_count);
    heading->addStretch(1);
    column->addLayout(heading);
    _contextLine = harnessLabel({}, this, t.scheme.outline);
    _contextLine->setObjectName(QStringLiteral("releaseContextLine"));
    column->addWidget(_contextLine);
    _stack = new QStackedWidget(this);
    auto* empty = new QWidget(_stack);
    empty->setObjectName(QStringLiteral("releaseEmpty"));
    auto* emptyBox = new QVBoxLayout(empty);
    emptyBox->addStretch(1);
    auto* inbox = new QLabel(empty);
    inbox->setPixmap(framework::kitIconPixmap(QStringLiteral("inbox"), t.kit.grey, 40));
    inbox->setAlignment(Qt::AlignCenter);
    emptyBox->addWidget(inbox);
    QLabel* none = harnessLabel(QStringLiteral("当前维度暂无发布记录"), empty);
    none->setAlignment(Qt::AlignCenter);
    emptyBox->addWidget(none);
    auto* create = new QPushButton(framework::kitIcon(QStringLiteral("add"), t.kit.white, 16),
                                   QStringLiteral("新建草稿"), empty);
    create->setObjectName(QStringLiteral("releaseEmptyNewDraft"));
    create->setProperty("kitButton", "filled");
    connect(create, &QPushButton::clicked, this, [this] {
        if (_actions.newDraft) _actions.newDraft();
    });
    emptyBox->addWidget(create, 0, Qt::AlignHCenter);
    emptyBox->addStretch(2);
    _stack->addWidget(empty);
    _list = new framework::VirtualListView(_stack);
    _list->setObjectName(QStringLiteral("releaseList"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    _stack->addWidget(_list);
    column->addWidget(_stack, 1);
    redrawHeading();
}

HarnessReleaseCenterTab::~HarnessReleaseCenterTab() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _list;
}

void HarnessReleaseCenterTab::setReleasePage(
    const std::optional<models::HarnessPagedResponse<HarnessManifestRelease>>& page) {
    _total = page ? std::optional<qint64>(page->total.value_or(page->items.size())) : std::nullopt;
    _model->setRecords(page ? page->items : QList<HarnessManifestRelease>{});
    redrawHeading();
}

void HarnessReleaseCenterTab::setContext(const HarnessReleaseContext& context) {
    _context = context;
    redrawHeading();
}

void HarnessReleaseCenterTab::setLoading(bool loading) {
    if (_loading == loading) return;
    _loading = loading;
    _model->touchAll();
}

void HarnessReleaseCenterTab::redrawHeading() {
    const qint64 count = _total.value_or(0);
    _count->setVisible(count > 0);
    _count->setText(QString::number(count) + QStringLiteral(" 条"));
    _contextLine->setText(
        QStringLiteral("当前查看：") + framework::ProductLine::toName(_context.product) +
        QStringLiteral(" · ") + _context.layer + QStringLiteral(" · ") + _context.clientPlatform +
        QStringLiteral(" · ") + _context.executionProfile + QStringLiteral(" · ") +
        framework::LanguageType::toCode(_context.languageType));
    _stack->setCurrentIndex(_model->rowCount() == 0 ? 0 : 1);
}

QVariantMap HarnessReleaseCenterTab::detailExtra(const HarnessManifestRelease& release) const {
    return {{QStringLiteral("product"), int(release.product.value_or(_context.product))},
            {QStringLiteral("layer"), release.layer.value_or(_context.layer)},
            {QStringLiteral("clientPlatform"),
             release.clientPlatform.value_or(_context.clientPlatform)},
            {QStringLiteral("executionProfile"),
             release.executionProfile.value_or(_context.executionProfile)},
            {QStringLiteral("languageType"),
             int(release.languageType.value_or(_context.languageType))}};
}

void HarnessReleaseCenterTab::openDetail(const HarnessManifestRelease& release) {
    if (_actions.openDetail) _actions.openDetail(detailExtra(release));
}

void HarnessReleaseCenterTab::publish(const HarnessManifestRelease& release) {
    framework::fireAndForget(
        runCardAction(release.id.value_or(-1), showPublishDialog(this, release, _api)),
        QStringLiteral("publish release"));
}

void HarnessReleaseCenterTab::rollback(const HarnessManifestRelease& release) {
    framework::fireAndForget(
        runCardAction(release.id.value_or(-1), showRollbackConfirmDialog(this, release, _api)),
        QStringLiteral("roll back release"));
}

QCoro::Task<> HarnessReleaseCenterTab::runCardAction(qint64 id, QCoro::Task<bool> action) {
    _model->setBusy(id, true);
    bool changed = false;
    QCoro::Task<> done =
        framework::bindAwait(this, std::move(action), [this, id, &changed](bool ok) {
            _model->setBusy(id, false);
            changed = ok;
        });
    co_await std::move(done);
    if (changed && _actions.reload) {
        QCoro::Task<> reload = _actions.reload();
        co_await std::move(reload);
    }
}

}  // namespace velmora
