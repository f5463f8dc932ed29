#include "velmora/widgets/harness/harness_release_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "models/api/harness_api.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_dimension_pickers.h"
#include "velmora/widgets/harness/harness_settings_utils.h"

namespace velmora {

namespace {

using models::HarnessManifestRelease;

constexpr qint64 kDraftStatus = 1;
constexpr qint64 kPublishedStatus = 2;

std::optional<QString> unlessStatus(const HarnessManifestRelease& stored, qint64 asked,
                                    const QString& reason) {
    if (stored.status == asked) return std::nullopt;
    return reason + u'（' + HarnessSettingsUtils::releaseStatusText(stored.status) + u'）';
}

QString orDash(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

// A radio option with its subtitle below.
QRadioButton* publishModeOption(QVBoxLayout* column, QWidget* parent, const QString& title,
                                const QString& subtitle) {
    auto* option = new QRadioButton(title, parent);
    column->addWidget(option);
    QLabel* sub =
        harnessWrappedLabel(subtitle, parent, framework::AppTheme::tokens().scheme.outline);
    sub->setContentsMargins(24, 0, 0, 0);
    column->addWidget(sub);
    return option;
}

// The other published releases of the release's context; none when the query fails.
QCoro::Task<QList<HarnessManifestRelease>> rollbackTargets(models::HarnessApi& api,
                                                           HarnessManifestRelease release) {
    QList<HarnessManifestRelease> targets;
    try {
        models::QueryHarnessReleasesRequest query;
        query.product = release.product;
        query.layer = release.layer;
        query.clientPlatform = release.clientPlatform;
        query.executionProfile = release.executionProfile;
        query.languageType = release.languageType;
        query.status = 2;
        query.pageSize = 10;
        QCoro::Task<models::HarnessApi::Page<HarnessManifestRelease>> published =
            api.queryHarnessReleases(query);
        for (const HarnessManifestRelease& r : (co_await std::move(published)).items) {
            if (r.id != release.id) targets.append(r);
        }
    } catch (const std::exception& e) {
        // The dialog falls back to the automatic target.
        qCInfo(lcVelmoraWidgets) << "rollback targets (non-fatal):" << e.what();
        targets.clear();
    }
    co_return targets;
}

}  // namespace

QString releaseActionFailureText(const std::exception& error, const QString& verdict) {
    if (const auto* http = dynamic_cast<const framework::DriskDioException*>(&error)) {
        return HarnessSettingsUtils::localizeReleaseError(http->text());
    }
    return verdict + harnessFailureText(error);
}

std::optional<QString> releaseNotPublishedReason(const HarnessManifestRelease& stored) {
    return unlessStatus(stored, kPublishedStatus, QStringLiteral("服务端未发布此版本"));
}

std::optional<QString> releaseNotDraftReason(const HarnessManifestRelease& stored) {
    return unlessStatus(stored, kDraftStatus, QStringLiteral("服务端未创建草稿"));
}

QCoro::Task<> showNewReleaseDraftDialog(QWidget* opener, HarnessDraftContext context,
                                        QList<int> languageTypes,
                                        std::shared_ptr<models::HarnessApi> api,
                                        std::function<QCoro::Task<>()> onCreated) {
    namespace choices = HarnessDimensionChoices;
    auto* dialog =
        new HarnessDialog(opener, QStringLiteral("新建发布草稿"), 320, QStringLiteral("创建草稿"));
    dialog->setObjectName(QStringLiteral("newReleaseDraftDialog"));
    auto chosen = std::make_shared<HarnessDraftContext>(context);
    QVariantList languages;
    for (int type : languageTypes) languages.append(type);
    const auto text = [chosen](QString HarnessDraftContext::*field) {
        return [chosen, field](const QVariant& v) { (*chosen).*field = v.toString(); };
    };
    QVBoxLayout* rows = dialog->content();
    rows->addWidget(buildDialogDimensionRow(
        choices::products(), QStringLiteral("Product"),
        [chosen](const QVariant& v) { chosen->product = v.toInt(); }, context.product,
        choices::productLabel));
    rows->addWidget(buildDialogDimensionRow(
        languages, QStringLiteral("Language"),
        [chosen](const QVariant& v) { chosen->languageType = v.toInt(); }, context.languageType,
        choices::languageLabel));
    rows->addWidget(buildDialogDimensionRow(choices::layers(), QStringLiteral("Layer"),
                                            text(&HarnessDraftContext::layer), context.layer));
    rows->addWidget(buildDialogDimensionRow(choices::clientPlatforms(), QStringLiteral("Platform"),
                                            text(&HarnessDraftContext::clientPlatform),
                                            context.clientPlatform));
    rows->addWidget(buildDialogDimensionRow(choices::executionProfiles(), QStringLiteral("Profile"),
                                            text(&HarnessDraftContext::executionProfile),
                                            context.executionProfile));
    rows->addWidget(buildDialogDimensionRow(choices::channels(), QStringLiteral("Channel"),
                                            text(&HarnessDraftContext::channel), context.channel));
    const bool confirmed = co_await HarnessDialog::run(opener, dialog);
    if (!confirmed) co_return;
    models::SaveHarnessReleaseRequest draft;
    draft.product = chosen->product;
    draft.layer = chosen->layer;
    draft.clientPlatform = chosen->clientPlatform;
    draft.executionProfile = chosen->executionProfile;
    draft.languageType = chosen->languageType;
    draft.releaseChannel = chosen->channel;
    draft.manifest = nullptr;
    std::optional<QString> failure;
    try {
        QCoro::Task<HarnessManifestRelease> save = api->saveHarnessGlobalRelease(draft);
        failure = releaseNotDraftReason(co_await std::move(save));
    } catch (const std::exception& e) {
        failure = harnessFailureText(e);
    }
    if (failure) {
        framework::Application::toast(QStringLiteral("创建失败: ") + *failure);
        co_return;
    }
    framework::Application::toast(QStringLiteral("草稿已创建"));
    if (onCreated) {
        QCoro::Task<> reload = onCreated();
        co_await std::move(reload);
    }
}

QCoro::Task<bool> showPublishDialog(QWidget* opener, HarnessManifestRelease release,
                                    std::shared_ptr<models::HarnessApi> api) {
    if (!release.id) {
        framework::Application::toast(QStringLiteral("当前发布记录缺少 id，无法发布"));
        co_return false;
    }
    const auto& t = framework::AppTheme::tokens();
    auto* dialog =
        new HarnessDialog(opener, QStringLiteral("发布确认"), 340, QStringLiteral("确认发布"));
    dialog->setObjectName(QStringLiteral("publishDialog"));
    QVBoxLayout* column = dialog->content();
    auto* summary = new QFrame(dialog);
    summary->setObjectName(QStringLiteral("publishSummary"));
    summary->setAutoFillBackground(true);
    QPalette summaryPalette = summary->palette();
    summaryPalette.setColor(QPalette::Window, t.scheme.surfaceContainerHighest);
    summary->setPalette(summaryPalette);
    auto* summaryBox = new QVBoxLayout(summary);
    QLabel* version = harnessElidedLabel(orDash(release.manifestVersion), 2, summary);
    QFont bold = version->font();
    bold.setWeight(QFont::DemiBold);
    version->setFont(bold);
    summaryBox->addWidget(version);
    summaryBox->addWidget(
        harnessElidedLabel(orDash(release.clientPlatform) + QStringLiteral("  ·  ") +
                               orDash(release.executionProfile) + QStringLiteral("  ·  ") +
                               orDash(release.releaseChannel),
                           2, summary));
    column->addWidget(summary);
    column->addWidget(harnessWrappedLabel(QStringLiteral("发布模式"), dialog));
    QRadioButton* full = publishModeOption(column, dialog, QStringLiteral("全量发布"),
                                           QStringLiteral("立即对所有设备生效"));
    full->setObjectName(QStringLiteral("publishFull"));
    QRadioButton* gray = publishModeOption(column, dialog, QStringLiteral("灰度发布"),
                                           QStringLiteral("按比例或标签分批生效"));
    gray->setObjectName(QStringLiteral("publishGray"));
    full->setChecked(true);
    auto* modes = new QButtonGroup(dialog);
    modes->addButton(full);
    modes->addButton(gray);
    auto* graySection = new QWidget(dialog);
    auto* grayBox = new QVBoxLayout(graySection);
    grayBox->setContentsMargins(0, 0, 0, 0);
    auto* ratioRow = new QHBoxLayout();
    ratioRow->addWidget(harnessWrappedLabel(QStringLiteral("比例"), graySection));
    auto* slider = new QSlider(Qt::Horizontal, graySection);
    slider->setObjectName(QStringLiteral("publishGrayPercent"));
    slider->setRange(1, 100);
    slider->setValue(20);
    ratioRow->addWidget(slider, 1);
    QLabel* percent = harnessWrappedLabel(QStringLiteral("20%"), graySection);
    ratioRow->addWidget(percent);
    grayBox->addLayout(ratioRow);
    grayBox->addWidget(harnessWrappedLabel(QStringLiteral("设备标签表达式（可选）"), graySection));
    auto* tagExpr = new QLineEdit(graySection);
    tagExpr->setObjectName(QStringLiteral("publishTagExpr"));
    harnessFieldBox(tagExpr);
    tagExpr->setPlaceholderText(QStringLiteral("country == 'CN'"));
    grayBox->addWidget(tagExpr);
    graySection->setVisible(false);
    column->addWidget(graySection);
    QObject::connect(slider, &QSlider::valueChanged, percent,
                     [percent](int v) { percent->setText(QString::number(v) + u'%'); });
    QObject::connect(gray, &QRadioButton::toggled, graySection, [dialog, graySection](bool on) {
        graySection->setVisible(on);
        dialog->adjustSize();
    });
    auto* note = new QFrame(dialog);
    note->setAutoFillBackground(true);
    QPalette notePalette = note->palette();
    QColor amber = t.kit.amber;
    amber.setAlphaF(0.15);
    notePalette.setColor(QPalette::Window, amber);
    note->setPalette(notePalette);
    auto* noteBox = new QHBoxLayout(note);
    auto* noteIcon = new QLabel(note);
    noteIcon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("info_outline"), t.kit.tagText, 16));
    noteBox->addWidget(noteIcon, 0, Qt::AlignTop);
    noteBox->addWidget(harnessWrappedLabel(
                           QStringLiteral("发布仅更新 global_release 状态。如需客户端立即收到变更，"
                                          "请前往详情页手动编译并发布到 manifest。"),
                           note),
                       1);
    column->addWidget(note);
    auto request = std::make_shared<models::PublishHarnessReleaseRequest>();
    request->id = *release.id;
    QObject::connect(dialog, &QDialog::accepted, dialog, [=] {
        const bool grayMode = gray->isChecked();
        request->publishMode = grayMode ? QStringLiteral("gray") : QStringLiteral("full");
        if (grayMode) {
            request->grayPercent = slider->value();
            const QString expr = tagExpr->text().trimmed();
            if (!expr.isEmpty()) request->grayDeviceTagExpr = expr;
        }
    });
    const bool confirmed = co_await HarnessDialog::run(opener, dialog);
    if (!confirmed) co_return false;
    std::optional<QString> notPublished;
    try {
        QCoro::Task<HarnessManifestRelease> publish = api->publishHarnessRelease(*request);
        notPublished = releaseNotPublishedReason(co_await std::move(publish));
    } catch (const std::exception& e) {
        framework::Application::toast(releaseActionFailureText(e, QStringLiteral("发布失败：")));
        co_return false;
    }
    if (notPublished) {
        framework::Application::toast(QStringLiteral("发布失败：") + *notPublished);
        co_return false;
    }
    framework::Application::toast(QStringLiteral("发布成功"));
    co_return true;
}

QCoro::Task<bool> showRollbackConfirmDialog(QWidget* opener, HarnessManifestRelease release,
                                            std::shared_ptr<models::HarnessApi> api) {
    if (!release.id) {
        framework::Application::toast(QStringLiteral("当前发布记录缺少 id，无法回滚"));
        co_return false;
    }
    QList<HarnessManifestRelease> targets;
    bool shown = false;
    QCoro::Task<QList<HarnessManifestRelease>> collect = rollbackTargets(*api, release);
    QCoro::Task<> collected = framework::bindAwait(
        opener, std::move(collect), [&targets, &shown](QList<HarnessManifestRelease> found) {
            targets = std::move(found);
            shown = true;
        });
    co_await std::move(collected);
    if (!shown) co_return false;
    const auto& t = framework::AppTheme::tokens();
    auto* dialog =
        new HarnessDialog(opener, QStringLiteral("确认回滚"), 360, QStringLiteral("确认回滚"));
    dialog->setObjectName(QStringLiteral("rollbackDialog"));
    QPalette danger = dialog->applyButton()->palette();
    danger.setColor(QPalette::Button, t.scheme.error);
    danger.setColor(QPalette::ButtonText, t.kit.white);
    dialog->applyButton()->setPalette(danger);
    QVBoxLayout* column = dialog->content();
    QLabel* current = harnessElidedLabel(
        QStringLiteral("当前版本：") + orDash(release.manifestVersion), 2, dialog);
    QFont bold = current->font();
    bold.setWeight(QFont::DemiBold);
    current->setFont(bold);
    column->addWidget(current);
    QComboBox* targetBox = nullptr;
    if (!targets.isEmpty()) {
        column->addWidget(harnessWrappedLabel(QStringLiteral("回滚目标版本"), dialog));
        targetBox = new QComboBox(dialog);
        targetBox->setObjectName(QStringLiteral("rollbackTarget"));
        targetBox->addItem(QStringLiteral("自动选择（最近一次已发布）"));
        for (const HarnessManifestRelease& r : targets) {
            const QString name =
                r.manifestVersion.value_or(r.id ? QString::number(*r.id) : QStringLiteral("-"));
            targetBox->addItem(
                name + QStringLiteral(" · ") + HarnessSettingsUtils::formatTimestamp(r.updatedAt),
                r.id ? QVariant(*r.id) : QVariant());
        }
        column->addWidget(targetBox);
    } else {
        QLabel* noteLabel = harnessWrappedLabel(
            QStringLiteral("未找到历史已发布版本，将由系统自动选择目标版本。"), dialog, t.kit.grey);
        noteLabel->setObjectName(QStringLiteral("rollbackAutomaticNote"));
        column->addWidget(noteLabel);
    }
    column->addWidget(harnessWrappedLabel(QStringLiteral("回滚原因 *"), dialog));
    auto* reasonField = new QPlainTextEdit(dialog);
    reasonField->setObjectName(QStringLiteral("rollbackReason"));
    harnessFieldBox(reasonField);
    reasonField->setTabChangesFocus(true);
    reasonField->setFixedHeight(reasonField->fontMetrics().lineSpacing() * 2 + 16);
    column->addWidget(reasonField);
    auto answer = std::make_shared<models::RollbackHarnessReleaseRequest>();
    answer->releaseId = *release.id;
    QObject::connect(dialog, &QDialog::accepted, dialog, [=] {
        answer->reason = reasonField->toPlainText().trimmed();
        if (targetBox && targetBox->currentData().isValid()) {
            answer->targetReleaseId = targetBox->currentData().toLongLong();
        }
    });
    const bool confirmed = co_await HarnessDialog::run(opener, dialog);
    if (!confirmed) co_return false;
    if (answer->reason.value_or(QString()).isEmpty()) {
        framework::Application::toast(QStringLiteral("回滚原因不能为空"));
        co_return false;
    }
    try {
        QCoro::Task<HarnessManifestRelease> rollback = api->rollbackHarnessRelease(*answer);
        co_await std::move(rollback);
    } catch (const std::exception& e) {
        framework::Application::toast(releaseActionFailureText(e, QStringLiteral("回滚失败：")));
        co_return false;
    }
    framework::Application::toast(QStringLiteral("回滚已触发"));
    co_return true;
}

}  // namespace velmora
