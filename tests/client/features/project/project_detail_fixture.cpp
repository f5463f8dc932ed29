#include "client/features/project/project_detail_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>

#include "client/features/project/project_detail_widget.h"
#include "framework/stores/auth_store.h"

namespace testing_support {

void ProjectDetailTest::loginAs(const QString& phone, const QString& password) {
    runTask(store->loginByPwd(phone, password));
}

client::ProjectDetailWidget* ProjectDetailTest::openDetail(qint64 projectId) {
    // The sidebar asks for the account's keys; the detail page hides it.
    runTask(store->queryMyPermission());
    router->go(QStringLiteral("/project/detail/%1").arg(projectId));
    auto* page = this->page<client::ProjectDetailWidget>();
    EXPECT_NE(page, nullptr);
    if (page) {
        EXPECT_TRUE(waitUntil([page] {
            return page->state().selectedGroup.has_value() &&
                   !page->state().subjectCategories.isEmpty() && !page->state().members.isEmpty();
        }));
    }
    return page;
}

client::ProjectDetailWidget* ProjectDetailTest::openLoaded(qint64 projectId) {
    runTask(store->queryMyPermission());
    router->go(QStringLiteral("/project/detail/%1").arg(projectId));
    auto* page = this->page<client::ProjectDetailWidget>();
    EXPECT_NE(page, nullptr);
    if (page) {
        EXPECT_TRUE(waitUntil([this, page] {
            return page->state().detail.has_value() && dio->dio().requestsInFlight() == 0;
        }));
    }
    return page;
}

QPushButton* ProjectDetailTest::buttonNamed(QWidget* root, const QString& text) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

void ProjectDetailTest::commitText(QWidget* edit, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

}  // namespace testing_support
