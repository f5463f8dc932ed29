#include "client/features/project/group_editor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "client/data/project_api.h"
#include "client/features/project/project_detail_fixture.h"
#include "client/features/project/project_detail_widget.h"
#include "framework/config/config.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/form_builder_fields.h"
#include "framework/platform/tag_input_field.h"
#include "framework/platform/text_input_box.h"
#include "research/models/research_project_detail.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

constexpr qint64 kDayMs = 86'400'000;

std::vector<std::string> keysOf(const framework::Json& j) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    return keys;
}

class GroupEditorTest : public testing_support::ProjectDetailTest {
protected:
    static void typeInto(framework::FormBuilder* form, const QString& field, const QString& text) {
        form->setValue(field, text);
    }
    static void addTag(client::GroupEditor* editor, const QString& tag) {
        editor->tagInput()->lineEdit()->setText(tag);
        QTest::keyClick(editor->tagInput()->lineEdit(), Qt::Key_Return);
    }
    static QString fieldError(framework::FormBuilder* form, const QString& name) {
        return form->field(name)->errorText().value_or(QString());
    }
    framework::Json lastBody(const QString& path) const {
        const auto requests = server->requestsTo(path);
        return requests.isEmpty() ? framework::Json() : requests.last().body;
    }

    // A project of the administrator, ended or running, with one group, in which `member` works.
    qint64 adminProject(bool ended, qint64 member) {
        const auto& s = server->settings();
        loginAs(s.adminPhone, s.adminPassword);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 end = ended ? now - kDayMs : now + 30 * kDayMs;
        framework::Json project{{"name", ended ? "已结束项目" : "管理员项目"},
                                {"description", "管理员的项目"},
                                {"dutyMode", 0},
                                {"startTime", now - 60 * kDayMs},
                                {"endTime", end},
                                {"language", 9}};
        const qint64 id =
            runTask(projectApi->createResearchProject(framework::json::dump(project)));
        runTask(projectApi->addResearchMembers(id, member));
        framework::Json group{
            {"name", "管理员组"}, {"description", "一个分组"}, {"projectId", id}, {"scope", 1},
            {"type", 3},          {"subjectTags", {"甲"}},     {"phases", "0W"}};
        runTask(projectApi->createResearchGroup(framework::json::dump(group)));
        return id;
    }
};

TEST_F(GroupEditorTest, AddsAGroupWithTheSelectedGroupsResourcesAndNoDates) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([page] { return page->state().subjectResources.size() > 1; }));
    const models::ResearchGroup selected = *page->state().selectedGroup;
    ASSERT_TRUE(waitUntil([page] { return page->addGroupButton()->isVisibleTo(page); }));
    page->addGroupButton()->click();
    client::GroupEditor* editor = page->groupEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(page->mainTabs()->isVisible());
    auto* form = editor->form();
    auto* subject = static_cast<framework::FormBuilderDropdown*>(form->field("subjectNavId"));
    EXPECT_EQ(subject->value().toLongLong(), selected.subjectNavId);

    // Field rules first, then the tag rule.
    typeInto(form, "name", QString(21, u'名'));
    typeInto(form, "description", "描");
    editor->saveButton()->click();
    EXPECT_EQ(fieldError(form, "name"), "请输入正确的名称");
    EXPECT_EQ(fieldError(form, "description"), "请输入正确的描述");
    typeInto(form, "name", "新分组");
    typeInto(form, "description", "新分组的描述");
    // Enter in a field saves as the button does.
    ASSERT_TRUE(waitUntil([editor] { return editor->saveButton()->isVisible(); }));
    auto* name = static_cast<framework::FormBuilderTextField*>(form->field("name"));
    QTest::keyClick(name->input()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(toasted("请输入被试标签"));
    EXPECT_TRUE(server->requestsTo("/workbench/createResearchGroup").isEmpty());

    addTag(editor, "失眠");
    addTag(editor, " 焦虑 ");
    const qsizetype groupsBefore = page->state().groups->size();
    editor->saveButton()->click();
    EXPECT_FALSE(editor->saveButton()->isEnabled()) << "one write at a time";
    ASSERT_TRUE(toasted("新增成功"));
    const framework::Json body = lastBody("/workbench/createResearchGroup");
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{
                                "name", "description", "numPrefix", "subjectNavId", "researchNavId",
                                "scope", "type", "projectId", "subjectTags", "researchTags",
                                "showHealthy", "pushWithMsg", "autoNum", "phases"}));
    EXPECT_EQ(body["subjectNavId"], selected.subjectNavId);
    EXPECT_EQ(body["subjectTags"], framework::Json::array({"失眠", "焦虑"}));
    EXPECT_EQ(body["researchTags"], framework::Json::array({"科研标签"}));
    EXPECT_EQ(body["phases"], "0W");
    EXPECT_EQ(body["projectId"], 1);
    ASSERT_TRUE(waitUntil([page, groupsBefore] {
        return page->state().groups && page->state().groups->size() == groupsBefore + 1;
    }));
    EXPECT_EQ(page->groupEditor(), nullptr);
    EXPECT_EQ(page->state().selectedGroup->id, page->state().groups->first().id);
}

// The first group's examiner navigation is one the resource lists offer, so its editor shows it
// chosen in both resource choices instead of an empty "请选择".
TEST_F(GroupEditorTest, TheFirstGroupOpensWithBothOfItsResourcesChosen) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([page] {
        return page->state().subjectResources.size() > 1 &&
               page->state().researchResources.size() > 1 && page->editGroupButton() != nullptr;
    }));
    const models::ResearchGroup selected = *page->state().selectedGroup;
    ASSERT_GT(selected.researchNavId, 0);
    page->editGroupButton()->click();
    client::GroupEditor* editor = page->groupEditor();
    ASSERT_NE(editor, nullptr);
    for (const auto& [field, id] : {std::pair{"subjectNavId", selected.subjectNavId},
                                    std::pair{"researchNavId", selected.researchNavId}}) {
        SCOPED_TRACE(field);
        auto* choice = static_cast<framework::FormBuilderDropdown*>(editor->form()->field(field));
        EXPECT_EQ(choice->comboBox()->currentData().toLongLong(), id);
        EXPECT_FALSE(choice->comboBox()->currentText().isEmpty());
    }
}

TEST_F(GroupEditorTest, EditsTheSelectedGroupWithItsTagsARangeAndSortedPhases) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    // The second group, with tags that were stored comma-joined.
    const models::ResearchGroup second = page->state().groups->at(1);
    runTask(projectApi->updateResearchGroup(framework::json::dump(
        framework::Json{{"id", second.id}, {"subjectTags", {"早醒", "多梦"}}})));
    page->selectProjectGroup(runTask(projectApi->queryResearchProjectDetail(1)).researchGroup[1]);
    ASSERT_TRUE(waitUntil([page] { return page->editGroupButton() != nullptr; }));
    page->editGroupButton()->click();
    client::GroupEditor* editor = page->groupEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->tagInput()->tags(), QStringList({"早醒", "多梦"}));
    addTag(editor, "入睡困难");

    const QDate march3(QDate::currentDate().year(), 3, 3);
    editor->applyRange(march3, march3.addDays(2));
    QList<QPushButton*> chips;
    for (QPushButton* b : editor->findChildren<QPushButton*>("phaseChip")) chips.append(b);
    ASSERT_EQ(chips.size(), 15);
    for (QPushButton* chip : chips) chip->setChecked(false);
    for (const QString code : {"1M", "0W", "3W"}) {
        for (QPushButton* chip : chips) {
            if (chip->text() == code) chip->setChecked(true);
        }
    }
    // The seeded group has no description, which the form requires.
    editor->saveButton()->click();
    EXPECT_EQ(fieldError(editor->form(), "description"), "描述不能为空");
    typeInto(editor->form(), "description", "随访阶段的被试");
    editor->saveButton()->click();
    ASSERT_TRUE(toasted("修改成功"));
    const framework::Json body = lastBody("/workbench/updateResearchGroup");
    EXPECT_EQ(body["id"], second.id);
    EXPECT_EQ(body["phases"], "0W,3W,1M");
    EXPECT_EQ(body["startTime"], march3.startOfDay().toMSecsSinceEpoch());
    EXPECT_EQ(body["endTime"], march3.addDays(3).startOfDay().toMSecsSinceEpoch() - 1);
    EXPECT_EQ(body["subjectTags"], framework::Json::array({"早醒", "多梦", "入睡困难"}));
    ASSERT_TRUE(waitUntil([page] { return page->groupEditor() == nullptr; }));
    ASSERT_TRUE(waitUntil([page] {
        return page->state().selectedGroup &&
               page->state().selectedGroup->id == page->state().groups->first().id;
    })) << "after an edit the first group is selected";
}

TEST_F(GroupEditorTest, AnEndedProjectRefusesNewGroupsButStillEditsOne) {
    const qint64 id = adminProject(true, server->database().demoAccountId());
    loginDemo();
    auto* page = openLoaded(id);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([page] { return page->editGroupButton() != nullptr; }));
    page->addGroupButton()->click();
    EXPECT_TRUE(toasted("项目 【已结束项目】 已到期"));
    EXPECT_EQ(page->groupEditor(), nullptr);
    page->editGroupButton()->click();
    EXPECT_NE(page->groupEditor(), nullptr);
}

TEST_F(GroupEditorTest, TheSeededEndedProjectRefusesNewGroups) {
    auto* page = openLoaded(3);
    ASSERT_NE(page, nullptr);
    page->addGroupButton()->click();
    EXPECT_TRUE(toasted("项目 【既往睡眠预实验】 已到期"));
    EXPECT_EQ(page->groupEditor(), nullptr);
}

TEST_F(GroupEditorTest, TheGroupKeysFollowTheAccount) {
    const auto& s = server->settings();
    const qint64 expert = server->database().accountByPhone(s.expertPhone)->id;
    const qint64 id = adminProject(false, expert);
    struct Case {
        QString phone, password;
        bool keys;
    };
    const Case cases[] = {{s.adminPhone, s.adminPassword, true},
                          {s.expertPhone, s.expertPassword, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone.toStdString());
        loginAs(c.phone, c.password);
        auto* page = openLoaded(id);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(waitUntil([page] { return page->state().selectedGroup.has_value(); }));
        EXPECT_EQ(page->addGroupButton()->isVisibleTo(page), c.keys);
        EXPECT_EQ(page->editGroupButton() != nullptr, c.keys);
        page->mainTabs()->setCurrentIndex(1);
        EXPECT_TRUE(page->addMemberButton()->isVisibleTo(page)) << "no key needed";
        router->go(QStringLiteral("/login"));
    }
    // The stand-in refuses what the page hides.
    loginAs(s.expertPhone, s.expertPassword);
    EXPECT_ANY_THROW(runTask(projectApi->createResearchGroup(framework::json::dump(
        framework::Json{{"name", "无权"}, {"description", "不应建成"}, {"projectId", id}}))));
}

TEST(GroupEditorRange, TheInitialRangeIsTheGroupsClampedIntoTheProjects) {
    const auto at = [](int month, int day) {
        return QDate(2026, month, day).startOfDay().toMSecsSinceEpoch();
    };
    research::ResearchProjectDetail project;
    project.startTime = at(3, 1);
    project.endTime = at(6, 30);
    struct Case {
        std::optional<qint64> start, end;
        std::optional<client::GroupEditor::Range> range;
    };
    const Case cases[] = {
        {at(4, 1), at(5, 1), client::GroupEditor::Range{{2026, 4, 1}, {2026, 5, 1}}},
        {at(2, 1), at(8, 1), client::GroupEditor::Range{{2026, 3, 1}, {2026, 6, 30}}},
        {at(7, 1), at(8, 1), std::nullopt},  // after the project: no overlap
        {at(4, 1), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        models::ResearchGroup group;
        group.startTime = c.start;
        group.endTime = c.end;
        EXPECT_EQ(client::GroupEditor::initialDateRange(group, project), c.range);
    }
    EXPECT_EQ(client::GroupEditor::initialDateRange(std::nullopt, project), std::nullopt);
}

}  // namespace
