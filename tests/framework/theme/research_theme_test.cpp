#include "framework/theme/research_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "framework/extensions/text_style_extension.h"
#include "framework/platform/kit_icon.h"
#include "framework/screen/auth/text_field_widget.h"
#include "framework/screen/background/background_glow.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/ui_theme.h"
#include "support/app_look.h"
#include "support/drawn_frame.h"
#include "support/focus_ring.h"
#include "support/print_to.h"

namespace {

using framework::Brightness;

TEST(ResearchThemeTest, LightSchemeTakesTheBrandRolesAndDarkKeepsTheGeneratedOne) {
    const auto light = framework::ResearchTheme::lightTheme();
    const auto dark = framework::ResearchTheme::darkTheme();
    EXPECT_EQ(light.tokens.scheme.primary, QColor(0x438AFF));
    EXPECT_EQ(light.tokens.scheme.surface, QColor(0xEAF1FF));
    EXPECT_EQ(light.tokens.scheme.onSurface, QColor(0x1A2332));
    EXPECT_NE(dark.tokens.scheme.primary, QColor(0x438AFF));
    // The brand colour stays the primary colour of both.
    EXPECT_EQ(light.tokens.primaryColor, QColor(0x438AFF));
    EXPECT_EQ(dark.tokens.primaryColor, QColor(0x438AFF));
    EXPECT_EQ(light.tokens.scaffoldBackground, QColor(0xEAF1FF));
    EXPECT_EQ(dark.tokens.scaffoldBackground, QColor(0x121212));
    EXPECT_EQ(light.palette.color(QPalette::Window), QColor(0xEAF1FF));
    EXPECT_EQ(dark.palette.color(QPalette::Window), QColor(0x121212));
}

TEST(ResearchThemeTest, ComponentColoursSwitchWithTheBrightness) {
    const auto l = framework::themeTokens(Brightness::Light);
    const auto d = framework::themeTokens(Brightness::Dark);
    struct Case {
        const char* what;
        QColor light, dark, wantLight, wantDark;
    } cases[] = {
        {"app bar", l.appBarBackground, d.appBarBackground, QColor(0xEAF1FF), QColor(0x1E1E1E)},
        {"dialog", l.dialogBackground, d.dialogBackground, Qt::white, QColor(0x1E1E1E)},
        {"sheet", l.sheetBackground, d.sheetBackground, Qt::white, QColor(0x1E1E1E)},
        {"popup", l.popupBackground, d.popupBackground, Qt::white, QColor(0x2C2C2C)},
        {"snack bar", l.snackBarBackground, d.snackBarBackground, QColor(0x323232), Qt::white},
        {"tooltip", l.tooltipBackground, d.tooltipBackground, QColor(0x424242), QColor(0xEEEEEE)},
        {"divider", l.divider, d.divider, QColor(0xE0E0E0), QColor(0x2C2C2C)},
        {"search bar", l.searchBarBackground, d.searchBarBackground, QColor(0xEAF1FF),
         QColor(0x424242)},
        {"chip", l.chipBackground, d.chipBackground, QColor(0xEAF1FF), QColor(0x424242)},
        {"checkbox", l.checkboxUnselectedFill, d.checkboxUnselectedFill, Qt::white,
         QColor(0x2C2C2C)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.light, c.wantLight) << c.what;
        EXPECT_EQ(c.dark, c.wantDark) << c.what;
    }
    EXPECT_EQ(l.markdown, framework::DriskMarkdownThemeData::light());
    EXPECT_EQ(d.markdown, framework::DriskMarkdownThemeData::dark());
}

TEST(ResearchThemeTest, TypeScaleRolesHaveTheirSizesAndWeightsInTheThemeFamilies) {
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        const auto t = framework::themeTokens(brightness);
        const framework::TypeScale& s = t.textTheme;
        const struct {
            const char* role;
            const framework::TextStyle& style;
            double size;
            int weight;
        } cases[] = {
            {"headline large", s.headlineLarge, 32, 400},
            {"headline medium", s.headlineMedium, 28, 400},
            {"headline small", s.headlineSmall, 24, 400},
            {"title large", s.titleLarge, 22, 400},
            {"title medium", s.titleMedium, 16, 500},
            {"title small", s.titleSmall, 14, 500},
            {"body large", s.bodyLarge, 16, 400},
            {"body medium", s.bodyMedium, 14, 400},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(c.style.size, c.size) << c.role;
            EXPECT_EQ(c.style.weight, c.weight) << c.role;
            EXPECT_EQ(c.style.color, t.scheme.onSurface) << c.role;
            // The theme's family first, then the CJK font standing in for it where it is missing.
            EXPECT_EQ(c.style.families, framework::defaultFontFamilies()) << c.role;
            EXPECT_EQ(c.style.font().families(), framework::defaultFontFamilies()) << c.role;
        }
    }
}

TEST(ResearchThemeTest, StyleSheetCarriesTheTokensAndNoOtherBrandSpelling) {
    const auto light = framework::ResearchTheme::lightTheme();
    EXPECT_TRUE(light.styleSheet.contains(QStringLiteral("rgba(67,138,255,255)")));
    EXPECT_TRUE(light.styleSheet.contains(QStringLiteral("border-radius: 12px")));
    EXPECT_NE(light.styleSheet, framework::ResearchTheme::darkTheme().styleSheet);
}

// A slider under the theme shows where the keyboard is.
TEST(ResearchThemeTest, AFocusedSliderHandleIsRinged) {
    QWidget window;
    window.setStyleSheet(framework::ResearchTheme::lightTheme().styleSheet);
    auto* slider = new QSlider(Qt::Horizontal, &window);
    slider->setRange(0, 10);
    slider->setValue(5);
    slider->resize(200, 30);
    auto* other = new QPushButton(QStringLiteral("x"), &window);
    other->move(0, 40);
    window.resize(220, 80);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const QImage blurred = slider->grab().toImage();
    slider->setFocus();
    ASSERT_TRUE(slider->hasFocus());
    const QImage focused = slider->grab().toImage();
    int differing = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            differing += blurred.pixel(x, y) != focused.pixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 20);
}

double relativeLuminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every "on" role is the text drawn on its partner role: in both themes it must be readable
// there (WCAG's 4.5:1 for body text), and the background text matches the surface text.
TEST(ResearchThemeTest, TheSecondaryTertiaryAndErrorRolesPairWithReadableText) {
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        const framework::ColorScheme s = framework::themeTokens(brightness).scheme;
        const struct {
            const char* pair;
            QColor text, background;
        } cases[] = {
            {"on secondary", s.onSecondary, s.secondary},
            {"on secondary container", s.onSecondaryContainer, s.secondaryContainer},
            {"on tertiary container", s.onTertiaryContainer, s.tertiaryContainer},
            {"on error", s.onError, s.error},
            {"on error container", s.onErrorContainer, s.errorContainer},
            {"on background", s.onBackground, s.surface},
            {"tertiary on surface", s.tertiary, s.surfaceContainerLowest},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.pair);
            ASSERT_TRUE(c.text.isValid() && c.background.isValid());
            EXPECT_GE(contrast(c.text, c.background), 4.5);
        }
        EXPECT_EQ(s.onBackground, s.onSurface);
        // Containers are the quiet variant of their role: nearer the surface than the role is.
        EXPECT_LT(contrast(s.secondaryContainer, s.surface), contrast(s.secondary, s.surface));
        EXPECT_LT(contrast(s.errorContainer, s.surface), contrast(s.error, s.surface));
    }
}

TEST(FocusOutlineTest, TheFocusedControlShowsARingThatStandsOut) {
    framework::AppTheme::instance().install(Brightness::Light);
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    // Against the white of cards and the brand fill of raised buttons (WCAG's 3:1 for outlines).
    EXPECT_GE(contrast(t.focusRing, t.kit.white), 3.0);
    EXPECT_GE(contrast(t.focusRing, t.primaryColor), 3.0);

    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget#focusHost { background: white; }"));
    window.setObjectName(QStringLiteral("focusHost"));
    auto* layout = new QVBoxLayout(&window);
    auto* elsewhere = new QLineEdit(&window);
    layout->addWidget(elsewhere);
    const auto kitButton = [&](const char* kind) {
        auto* button = new QPushButton(QStringLiteral("登录"), &window);
        button->setProperty("kitButton", kind);
        return static_cast<QWidget*>(button);
    };
    const auto toolButton = [&](bool iconOnly) {
        auto* button = new QToolButton(&window);
        if (iconOnly) {
            button->setIcon(framework::kitIcon(QStringLiteral("close"), t.primaryColor, 18));
            button->setAutoRaise(true);
        } else {
            button->setText(QStringLiteral("预检"));
        }
        return static_cast<QWidget*>(button);
    };
    auto* field = new framework::TextFieldWidget({.hint = QStringLiteral("请输入账号")}, &window);
    const struct {
        const char* what;
        QWidget* shown;  // what is compared
        QWidget* focused;
    } cases[] = {
        {"raised button", kitButton("elevated"), nullptr},
        {"text button", kitButton("text"), nullptr},
        {"outlined button", kitButton("outlined"), nullptr},
        {"filled button", kitButton("filled"), nullptr},
        {"plain button", new QPushButton(QStringLiteral("取消"), &window), nullptr},
        {"tool button", toolButton(false), nullptr},
        {"flat icon button", toolButton(true), nullptr},
        {"check box", new QCheckBox(QStringLiteral("我已阅读并同意"), &window), nullptr},
        {"login field", field, field->input()->lineEdit()},
    };
    for (const auto& c : cases) layout->addWidget(c.shown);
    window.resize(400, 520);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int changed = testing_support::pixelsChangedByFocus(c.shown, c.focused, elsewhere);
        // At least a one-pixel line around most of the control.
        EXPECT_TRUE(testing_support::showsFocusRing(c.shown, changed))
            << "no visible focus outline";
    }
    framework::AppTheme::instance().install(Brightness::Light);
}

// A column of list rows, each a status text and a button, under a field that takes the focus.
struct ButtonRows {
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    QLineEdit* elsewhere = new QLineEdit(&window);

    ButtonRows() { column->addWidget(elsewhere); }
    QAbstractButton* inRow(QAbstractButton* button) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(QStringLiteral("已同步 新增 3 条"), &window));
        row->addWidget(button);
        row->addStretch(1);
        column->addLayout(row);
        return button;
    }
};

// A list row re-labels its button while the button holds the focus (the click gave it): the
// button is measured again then, and the row lays it out at that size.
TEST(FocusOutlineTest, APlainButtonKeepsItsSizeWhenItTakesAndLosesTheFocus) {
    framework::AppTheme::instance().install(Brightness::Light);
    const QIcon icon =
        framework::kitIcon(QStringLiteral("close"), framework::AppTheme::tokens().primaryColor, 18);
    ButtonRows rows;
    QWidget& window = rows.window;
    QLineEdit* elsewhere = rows.elsewhere;
    const auto inRow = [&](QAbstractButton* button) { return rows.inRow(button); };
    const auto push = [&](const QString& text, bool flat, bool withIcon) {
        auto* button = new QPushButton(text, &window);
        button->setFlat(flat);
        if (withIcon) button->setIcon(icon);
        return inRow(button);
    };
    const auto tool = [&](const QString& text, bool autoRaise) {
        auto* button = new QToolButton(&window);
        button->setText(text);
        if (text.isEmpty()) button->setIcon(icon);
        button->setAutoRaise(autoRaise);
        return inRow(button);
    };
    const struct {
        const char* what;
        QAbstractButton* button;
    } cases[] = {
        {"plain button", push(QStringLiteral("同步"), false, false)},
        {"flat button", push(QStringLiteral("全部被试"), true, false)},
        {"button with an icon", push(QStringLiteral("全部同步"), false, true)},
        {"tool button", tool(QStringLiteral("预检"), false)},
        {"flat icon button", tool(QString(), true)},
    };
    window.resize(480, 360);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        elsewhere->setFocus();
        QApplication::processEvents();
        const QSize hint = c.button->sizeHint();
        const int width = c.button->width();
        ASSERT_GE(width, hint.width());

        c.button->setFocus(Qt::TabFocusReason);
        c.button->setIcon(c.button->icon());
        QApplication::processEvents();
        ASSERT_TRUE(c.button->hasFocus());
        EXPECT_EQ(c.button->sizeHint(), hint) << "focused";
        EXPECT_EQ(c.button->width(), width) << "focused";

        elsewhere->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(c.button->sizeHint(), hint) << "after the focus left";
        EXPECT_EQ(c.button->width(), width) << "after the focus left";
    }
}

// A kit button's or check box's focus border comes from the style sheet and adds to its size while
// it shows; a row that re-labels it while it holds the focus lays it out at that size, and the
// size goes back when the focus leaves.
TEST(FocusOutlineTest, AKitControlMeasuredWhileFocusedTakesBackItsSizeWhenTheFocusLeaves) {
    framework::AppTheme::instance().install(Brightness::Light);
    ButtonRows rows;
    QWidget& window = rows.window;
    QLineEdit* elsewhere = rows.elsewhere;
    const auto inRow = [&](QAbstractButton* button) { return rows.inRow(button); };
    const auto kit = [&](const char* kind) {
        auto* button = new QPushButton(QStringLiteral("同步"), &window);
        button->setProperty("kitButton", kind);
        return inRow(button);
    };
    const struct {
        const char* what;
        QAbstractButton* control;
    } cases[] = {
        {"raised button", kit("elevated")},
        {"filled button", kit("filled")},
        {"outlined button", kit("outlined")},
        {"text button", kit("text")},
        {"check box", inRow(new QCheckBox(QStringLiteral("我已阅读并同意"), &window))},
    };
    window.resize(480, 420);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        elsewhere->setFocus();
        QApplication::processEvents();
        const QSize hint = c.control->sizeHint();
        const QSize size = c.control->size();

        c.control->setFocus(Qt::TabFocusReason);
        const QString label = c.control->text();
        c.control->setText(label + QStringLiteral("中"));
        c.control->setText(label);
        QApplication::processEvents();
        ASSERT_TRUE(c.control->hasFocus());

        elsewhere->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(c.control->sizeHint(), hint) << "after the focus left";
        EXPECT_EQ(c.control->size(), size) << "after the focus left";
    }
}

// A card's or an app bar's one action draws a white glyph and label: on the brand fill they show.
TEST(ResearchThemeTest, AFilledButtonShowsItsWhiteGlyphOnTheBrandFill) {
    framework::AppTheme::instance().install(Brightness::Light);
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    QPushButton button(framework::kitIcon(QStringLiteral("send"), t.kit.white, 16),
                       QStringLiteral("下发"));
    button.setProperty("kitButton", "filled");
    button.resize(button.sizeHint());
    const QImage picture = button.grab().toImage();
    const auto near = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) +
                   std::abs(qBlue(a) - b.blue()) <
               24;
    };
    int brand = 0;
    int white = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            brand += near(picture.pixel(x, y), t.primaryColor);
            white += near(picture.pixel(x, y), t.kit.white);
        }
    }
    const int all = picture.width() * picture.height();
    EXPECT_GT(brand, all / 2);
    EXPECT_GT(white, 20) << "neither the glyph nor the label shows";
}

// A ticked box shows its white tick on the fill, in both brightnesses.
// Under the theme every text field draws its frame, in a dialog and on a page, while a field that
// asks for no frame (it sits in a framed box of its own) draws none.
TEST(ResearchThemeTest, EveryTextFieldDrawsItsFrameUnlessItAsksForNone) {
    testing_support::AppThemeInstalled theme;
    const auto plain = [](QWidget* field) {
        field->setProperty("kitInput", "plain");
        return field;
    };
    const auto frameless = [](QLineEdit* field) {
        field->setFrame(false);
        return field;
    };
    const auto ownSheet = [](QWidget* field) {
        field->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        return field;
    };
    for (const bool inDialog : {true, false}) {
        SCOPED_TRACE(inDialog ? "in a dialog" : "on a page");
        std::unique_ptr<QWidget> window(inDialog ? new QDialog : new QWidget);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(12);
        // The keyboard elsewhere: a focused field shows its focus, not its frame.
        auto* elsewhere = new QPushButton(QStringLiteral("取消"));
        column->addWidget(elsewhere);
        const struct {
            const char* what;
            QWidget* field;
            bool framed;
        } cases[] = {
            {"line edit", new QLineEdit, true},
            {"plain text edit", new QPlainTextEdit, true},
            {"text edit", new QTextEdit, true},
            {"spin box", new QSpinBox, true},
            {"line edit without a frame", frameless(new QLineEdit), false},
            {"plain line edit", plain(new QLineEdit), false},
            {"plain plain text edit", plain(new QPlainTextEdit), false},
            {"own sheet without a border", ownSheet(new QPlainTextEdit), false},
        };
        for (const auto& c : cases) {
            c.field->setFixedSize(240, 48);
            column->addWidget(c.field);
        }
        window->resize(300, 520);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        elsewhere->setFocus();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const int contrast = testing_support::frameContrast(c.field);
            if (c.framed) {
                EXPECT_GE(contrast, 40) << "no visible frame";
            } else {
                EXPECT_LE(contrast, 8) << "a frame where none was asked for";
            }
        }
    }
}

TEST(ResearchThemeTest, ACheckedBoxShowsAWhiteTickOnItsFill) {
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        const auto theme = framework::theme(brightness);
        QWidget window;
        window.setStyleSheet(theme.styleSheet);
        auto* box = new QCheckBox(&window);
        box->setChecked(true);
        box->resize(box->sizeHint());
        window.resize(60, 40);
        window.show();
        QStyleOptionButton option;
        option.initFrom(box);
        // Inside the 2-pixel border and clear of the rounded corners.
        const QRect indicator = box->style()
                                    ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                    .adjusted(4, 4, -4, -4);
        ASSERT_GT(indicator.width(), 8);
        const QImage picture = box->grab().toImage();
        const QColor fill = theme.tokens.checkboxFill;
        int filled = 0;
        int white = 0;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
            for (int x = indicator.left(); x <= indicator.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                filled += std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) +
                              std::abs(c.blue() - fill.blue()) <
                          24;
                white += c.red() > 235 && c.green() > 235 && c.blue() > 235;
            }
        }
        const int all = indicator.width() * indicator.height();
        EXPECT_GT(filled, all / 3) << int(brightness);
        EXPECT_GT(white, 8) << int(brightness) << ": the tick is missing";
    }
}

TEST(ResearchThemeTest, MarkdownLerpBlendsColoursAndNumbers) {
    const auto a = framework::DriskMarkdownThemeData::light();
    auto b = framework::DriskMarkdownThemeData::dark();
    b.bodyLineHeight = 2.0;
    EXPECT_EQ(a.lerp(b, 0).bodyLineHeight, 1.6);
    EXPECT_EQ(a.lerp(b, 1).bodyLineHeight, 2.0);
    EXPECT_EQ(a.lerp(b, 1).codeBackground, b.codeBackground);
    EXPECT_EQ(a.lerp(std::nullopt, 0.5), a);
    const auto half = a.lerp(b, 0.5);
    EXPECT_NEAR(half.codeBackground.red(), (0xF0 + 0x31) / 2.0, 1);
}

TEST(DefaultFontTest, NamedFamilyKeptAndEmptyGetsTheDefaultWithACjkFallback) {
    QFont named;
    named.setFamilies({QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(framework::withDefaultFont(named).families(), named.families());

    const QFont defaulted = framework::withDefaultFont(QFont());
    ASSERT_FALSE(defaulted.families().isEmpty());
    EXPECT_EQ(defaulted.families().first(), QStringLiteral("微软雅黑"));
    if (!QFontDatabase::families().contains(QStringLiteral("微软雅黑"))) {
        // Without the fallback every Chinese glyph would be a box.
        ASSERT_GE(defaulted.families().size(), 2);
        EXPECT_TRUE(QFontDatabase::families().contains(defaulted.families().at(1)));
    }
}

TEST(AppThemeTest, InstallingAThemeHandsPaletteAndStyleToTheApplication) {
    QLabel label(QStringLiteral("x"));
    auto& theme = framework::AppTheme::instance();
    int changes = 0;
    auto connection = QObject::connect(&theme, &framework::AppTheme::changed, [&] { ++changes; });
    theme.install(Brightness::Dark);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x121212));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0x121212));
    EXPECT_EQ(framework::AppTheme::tokens().dialogBackground, QColor(0x1E1E1E));
    theme.install(Brightness::Light);
    QApplication::processEvents();
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0xEAF1FF));
    EXPECT_EQ(changes, 2);
    QObject::disconnect(connection);
}

TEST(UIThemeTest, GlassConstants) {
    ASSERT_EQ(framework::UITheme::mainShadow().size(), 2);
    EXPECT_EQ(framework::UITheme::mainShadow()[0].offset, QPointF(0, 12));
    EXPECT_EQ(framework::UITheme::mainShadow()[0].spreadRadius, -8);
    EXPECT_EQ(framework::UITheme::cardBg().alpha(), 180);
    EXPECT_EQ(framework::UITheme::mainRadius(), 24);
}

TEST(BackgroundGlowTest, CirclesSizedByWidthAndPlacedByBothSides) {
    const auto circles = framework::BackgroundGlow::circles(QSizeF(1000, 500));
    ASSERT_EQ(circles.size(), 3);
    EXPECT_EQ(circles[0].rect, QRectF(-200, -100, 600, 600));
    EXPECT_EQ(circles[1].rect, QRectF(1250 - 700, 150, 700, 700));
    EXPECT_EQ(circles[2].rect, QRectF(200, 650 - 800, 800, 800));
    EXPECT_EQ(circles[0].color.alpha(), 60);
    EXPECT_EQ(circles[1].color, QColor(0x7D, 0xB5, 0xFF, 40));

    framework::BackgroundGlow glow;
    glow.resize(400, 300);
    const QImage image = glow.grab().toImage();
    // The top-left circle tints the pale fill towards the brand blue.
    EXPECT_LT(image.pixelColor(10, 10).red(), 0xEA);
    EXPECT_EQ(image.pixelColor(10, 10).blue(), 0xFF);
}

TEST(BackgroundGlowTest, ContentLaidOutInsideTheGlowIsReachedByThePointer) {
    framework::BackgroundGlow glow;
    auto* layout = new QVBoxLayout(&glow);
    auto* button = new QPushButton(QStringLiteral("执行"));
    layout->addWidget(button);
    glow.resize(400, 300);
    glow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&glow));
    // Window hit-testing goes through childAt, which skips mouse-transparent subtrees.
    EXPECT_EQ(glow.childAt(button->geometry().center()), button);
}

}  // namespace
