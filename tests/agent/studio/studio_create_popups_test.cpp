#include "agent/studio/studio_create_popups.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "agent/studio/icon_types.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/kit_icon.h"
#include "framework/widgets/dialogs.h"
#include "support/print_to.h"
#include "support/tab_key.h"
#include "support/toast_recorder.h"

namespace {

framework::FlowIndexNodeData entry(qint64 jsonId, const char* text, std::optional<qint64> flowType,
                                   qint64 recordType, const char* key) {
    framework::FlowIndexNodeData e;
    e.jsonId = jsonId;
    e.text = QString::fromUtf8(text);
    e.flowType = flowType;
    e.recordType = recordType;
    e.key = QString::fromUtf8(key);
    return e;
}

TEST(StudioCreatePopupsTest, TheTemplateFormTakesItsKindFromTheFirstEntryOfThatJsonId) {
    QWidget host;
    testing_support::ToastRecorder toasts;
    QStringList sent;
    framework::CommonAlertDialog* dialog = agent::showTemplateCreatePopup(
        &host, [&](QString json) { sent.append(json); }, -1,
        {entry(7, "预问诊", std::nullopt, 1, "tmp-pre-inquiry"),
         entry(7, "重复", 5, 9, "tmp-other"), entry(8, "文书", 2, 3, "tmp-record")});
    dialog->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("门诊模板"));
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("description"))
        ->setPlainText(QStringLiteral("门诊预问诊"));
    auto* kind = dialog->findChild<QComboBox*>(QStringLiteral("jsonId"));
    ASSERT_EQ(kind->count(), 3);
    EXPECT_EQ(kind->itemText(0), QStringLiteral("预问诊（7）"));
    auto* submit = dialog->findChild<QPushButton*>(QStringLiteral("createConfirm"));
    submit->click();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("请选择模板类型")});
    kind->setCurrentIndex(1);
    submit->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.front(),
              QStringLiteral(R"({"name":"门诊模板","description":"门诊预问诊","jsonId":7,)"
                             R"("flowType":-1,"type":1,"key":"tmp-pre-inquiry","projectId":-1,)"
                             R"("productLine":%1})")
                  .arg(framework::Config::productLine));
}

// Over a shown window the form is a layer of it, which Escape leaves open (closing loses what was
// typed); before the window is shown there is nothing to draw a layer in.
TEST(StudioCreatePopupsTest, OverAShownWindowTheFormIsALayerOfIt) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        QWidget host;
        host.resize(1280, 800);
        if (shown) {
            host.show();
            host.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        }
        QPointer<framework::CommonAlertDialog> dialog =
            agent::showAgentCreatePopup(&host, [](QString) {}, -1, {});
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->isWindow(), !shown);
        if (!shown) continue;
        EXPECT_EQ(dialog->window(), &host);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(dialog && dialog->isVisible());
        dialog->findChild<QPushButton*>(QStringLiteral("createClose"))->click();
        EXPECT_TRUE(!dialog || !dialog->isVisible());
    }
}

// Tab leaves a description for the next field, as it leaves every other field, instead of typing
// a tab character into it.
TEST(StudioCreatePopupsTest, TabLeavesTheDescriptionForTheNextField) {
    QWidget host;
    ASSERT_TRUE(testing_support::showActive(host));
    const QList<std::function<framework::CommonAlertDialog*()>> dialogs = {
        [&] { return agent::showTemplateCreatePopup(&host, [](QString) {}, -1, {}); },
        [&] { return agent::showAgentCreatePopup(&host, [](QString) {}, -1, {}); },
        [&] {
            return agent::showDatasetCreatePopup(
                &host, [](QString) {}, -1, nullptr);
        },
    };
    for (const auto& open : dialogs) {
        QPointer<framework::CommonAlertDialog> dialog = open();
        ASSERT_TRUE(dialog);
        auto* description = dialog->findChild<QPlainTextEdit*>(QStringLiteral("description"));
        ASSERT_NE(description, nullptr);
        EXPECT_TRUE(testing_support::tabLeavesField(description));
        dialog->pop();
    }
}

// Tab runs down a form to "提交" and only then to the close button.
TEST(StudioCreatePopupsTest, TabLeadsFromTheLastChoiceToSubmit) {
    QWidget host;
    ASSERT_TRUE(testing_support::showActive(host));
    struct Case {
        std::function<framework::CommonAlertDialog*()> open;
        QStringList order;
    };
    const QList<Case> cases = {
        {[&] { return agent::showTemplateCreatePopup(&host, [](QString) {}, -1, {}); },
         {"name", "description", "jsonId", "createConfirm", "createClose"}},
        {[&] { return agent::showAgentCreatePopup(&host, [](QString) {}, -1, {}); },
         {"name", "description", "iconData", "template", "createConfirm", "createClose"}},
        {[&] {
             return agent::showDatasetCreatePopup(
                 &host, [](QString) {}, -1, nullptr);
         },
         {"name", "description", "code", "type", "createConfirm", "createClose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.join(u',').toStdString());
        QPointer<framework::CommonAlertDialog> dialog = c.open();
        ASSERT_TRUE(dialog);
        auto* first = dialog->findChild<QWidget*>(c.order.front());
        EXPECT_EQ(testing_support::tabOrderFrom(first, c.order.size() - 1), c.order);
        dialog->pop();
    }
}

TEST(StudioCreatePopupsTest, EveryIconKeyDrawsAndUnknownKeysFallBack) {
    ASSERT_EQ(agent::iconTypes().size(), 23);
    QSet<qint64> keys;
    for (const agent::IconType& t : agent::iconTypes()) {
        keys.insert(t.key);
        const QImage image = framework::kitIconPixmap(t.icon, Qt::black, 30)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
        }
        EXPECT_GT(painted, 20) << t.icon.toStdString();
    }
    EXPECT_EQ(keys.size(), 23);
    EXPECT_EQ(agent::iconNameOf(1), QStringLiteral("home_outlined"));
    for (const qint64 key : {0, -1, 24}) {
        EXPECT_EQ(agent::iconNameOf(key), QStringLiteral("medical_services_outlined"));
    }
    EXPECT_TRUE(framework::isKitIconName(QStringLiteral("medical_services_outlined")));
}

}  // namespace
