#include "client/features/subject/profile/subject_profile.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "client/app/shell/shell_fixture.h"
#include "client/features/subject/exports/export_filter_popup.h"
#include "client/features/subject/profile/user_data_header.h"
#include "framework/platform/text_input_box.h"
#include "framework/widgets/text_fields.h"

namespace {

models::UserSubject subjectOf(qint64 gender, std::optional<QString> number,
                              std::optional<QString> remark, std::optional<QString> phone) {
    models::UserSubject s;
    s.id = 31;
    s.userId = 5001;
    s.name = QStringLiteral("李四");
    s.gender = gender;
    s.age = 27;
    s.subjectNum = std::move(number);
    s.remark = std::move(remark);
    s.phoneNumber = std::move(phone);
    return s;
}

QStringList labelTexts(const QWidget& bar, const QString& name) {
    QStringList texts;
    for (const QLabel* label : bar.findChildren<QLabel*>(name)) texts << label->text();
    return texts;
}

class SubjectProfileTest : public testing_support::ShellTest {};

TEST_F(SubjectProfileTest, TagsBadgeAndPhoneFollowTheSubjectAndTheAccount) {
    loginDemo();  // a researcher
    research->setUserSubject(subjectOf(2, QString(), std::nullopt, QStringLiteral("13812345678")));
    client::SubjectProfile bar(authStore, research);
    EXPECT_EQ(labelTexts(bar, "gender"), QStringList{"♀"});
    EXPECT_EQ(labelTexts(bar, "name"), QStringList{"李四"});
    EXPECT_EQ(labelTexts(bar, "tag"), (QStringList{"27岁", "5001", "31", "无编号", "无备注"}));
    EXPECT_EQ(labelTexts(bar, "phone"), QStringList{"手机号：138****5678"});
    EXPECT_EQ(labelTexts(bar, "code"), QStringList{"邀请码：无"});

    // Another subject rebuilds the bar; an unknown sex is neither sign.
    const struct {
        qint64 gender;
        QStringList signs;
    } signCases[] = {{1, {"♂"}}, {0, {}}, {7, {}}, {2, {"♀"}}};
    for (const auto& c : signCases) {
        research->setUserSubject(subjectOf(c.gender, QStringLiteral("N-9"), QStringLiteral("复诊"),
                                           QStringLiteral("12345")));
        EXPECT_EQ(labelTexts(bar, "gender"), c.signs) << c.gender;
    }
    EXPECT_EQ(labelTexts(bar, "tag"), (QStringList{"27岁", "5001", "31", "N-9", "复诊"}));
    EXPECT_EQ(labelTexts(bar, "phone"), QStringList{"手机号：12345"});  // not 11 long: unmasked
    research->setUserSubject(subjectOf(1, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(labelTexts(bar, "phone"), QStringList{"手机号：未绑定"});
    research->setUserSubject(std::nullopt);
    EXPECT_TRUE(bar.findChildren<QLabel*>().isEmpty());
}

TEST_F(SubjectProfileTest, AnAdministratorSeesTheWholeNumber) {
    loginAdmin();
    research->setUserSubject(
        subjectOf(1, std::nullopt, std::nullopt, QStringLiteral("13812345678")));
    client::SubjectProfile bar(authStore, research);
    EXPECT_EQ(labelTexts(bar, "phone"), QStringList{"手机号：13812345678"});
    research->setUserSubject(subjectOf(1, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(labelTexts(bar, "phone"), QStringList{"手机号：无"});

    client::HUserDataHeader header;
    QStringList columns;
    for (const QLabel* label : header.findChildren<QLabel*>()) columns << label->text();
    EXPECT_EQ(columns, (QStringList{"名称", "类型", "完成时间", "操作"}));
}

TEST(ExportFilterPopupTest, SplitsAtSpacesAndConfirmsOnce) {
    EXPECT_EQ(client::ExportFilterPopup::keywordsOf(QStringLiteral("a  b")),
              (QStringList{"a", "b"}));
    EXPECT_EQ(client::ExportFilterPopup::keywordsOf(QStringLiteral("a\tb")), QStringList{"a\tb"});
    EXPECT_TRUE(client::ExportFilterPopup::keywordsOf(QString()).isEmpty());

    const struct {
        const char* button;
        bool resident;
    } cases[] = {{"含常驻任务", true}, {"不含常驻任务", false}};
    for (const auto& c : cases) {
        int calls = 0;
        QStringList excluded, included;
        bool resident = !c.resident;
        client::ExportFilterPopup popup([&](const QStringList& ex, const QStringList& in, bool r) {
            ++calls;
            excluded = ex;
            included = in;
            resident = r;
        });
        popup.excludeField()->input()->setText(QStringLiteral("晨间 晚间"));
        QPushButton* button = nullptr;
        for (QPushButton* b : popup.findChildren<QPushButton*>()) {
            if (b->text() == QString::fromUtf8(c.button)) button = b;
        }
        ASSERT_TRUE(button) << c.button;
        button->click();
        button->click();
        EXPECT_EQ(calls, 1) << c.button;
        EXPECT_EQ(excluded, (QStringList{"晨间", "晚间"}));
        EXPECT_TRUE(included.isEmpty());
        EXPECT_EQ(resident, c.resident);
    }
}

}  // namespace
