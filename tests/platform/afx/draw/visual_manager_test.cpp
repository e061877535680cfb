// The looks: each style number's manager gives its palette on Fusion, the
// Office 2007 colour styles differ, and a high-contrast scheme (a setting)
// replaces every manager's palette until it is switched off.
#include "afx/draw/visual_manager.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// The palette, the Office 2007 colour style and the high-contrast mode belong to the whole
// process. This fixture takes down the first two before each test and puts them back after it,
// with high contrast off, so that no test leaves its look to the next.
class Looks : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = QApplication::palette();
        savedStyle = CMFCVisualManagerOffice2007::GetStyle();
    }
    void TearDown() override
    {
        // The palette goes back last: a change of mode or colour style can set the application
        // palette again and would overwrite one restored earlier.
        GetGlobalData().SetHighContrastMode(0);
        CMFCVisualManagerOffice2007::SetStyle(savedStyle);
        QApplication::setPalette(saved);
    }
    QPalette saved;
    // The Office 2007 colour style outlives the manager.
    CMFCVisualManagerOffice2007::Style savedStyle{};
};

TEST_F(Looks, EachStyleGivesItsPaletteAndHighContrastReplacesThem)
{
    const CRuntimeClass* kinds[] = {RUNTIME_CLASS(CMFCVisualManager), RUNTIME_CLASS(CMFCVisualManagerOfficeXP),
                                    RUNTIME_CLASS(CMFCVisualManagerVS2005), RUNTIME_CLASS(CMFCVisualManagerVS2008),
                                    RUNTIME_CLASS(CMFCVisualManagerOffice2007)};
    // Window colours gather in a set, so two looks with the same colour count once. Five kinds and
    // three further colour styles must make 8; one shared colour would make 7.
    std::set<QRgb> windows;
    // The first loop's Office 2007 manager in its first colour style.
    CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_LunaBlue);
    for (const CRuntimeClass* kind : kinds) {
        CMFCVisualManager::SetDefaultManager(kind);
        ASSERT_TRUE(CMFCVisualManager::GetInstance()->IsKindOf(kind));
        EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
        windows.insert(QApplication::palette().color(QPalette::Window).rgb());
    }
    // The Office 2007 manager stands last in kinds and is still the current one here, so each
    // change of colour style shows in the palette at once. Were another kind last, the colours
    // read here need not change. The blue style is left out because the first loop has counted it.
    for (auto style : {CMFCVisualManagerOffice2007::Office2007_ObsidianBlack,
                       CMFCVisualManagerOffice2007::Office2007_Aqua, CMFCVisualManagerOffice2007::Office2007_Silver}) {
        CMFCVisualManagerOffice2007::SetStyle(style);
        windows.insert(QApplication::palette().color(QPalette::Window).rgb());
    }
    EXPECT_EQ(windows.size(), 8u) << "eight styles, eight palettes";

    CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
    const QPalette dark = QApplication::palette();
    // Text lighter than its window is what marks this style as a dark one.
    EXPECT_GT(dark.color(QPalette::WindowText).lightness(), dark.color(QPalette::Window).lightness());

    GetGlobalData().SetHighContrastMode(1);
    EXPECT_TRUE(GetGlobalData().IsHighContrastMode());
    // The setting is followed here by UpdateSysColors and further down by OnSettingChange, so the
    // palette is checked after both calls.
    GetGlobalData().UpdateSysColors();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));
    // Choosing another manager while a scheme is on must not bring that manager's own palette
    // back.
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerVS2008));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black)) << "every kind under the scheme";
    GetGlobalData().SetHighContrastMode(2);
    GetGlobalData().OnSettingChange();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
    GetGlobalData().SetHighContrastMode(0);
    GetGlobalData().UpdateSysColors();
    // VS2008 is still the current manager, so with the scheme off the window colour must again be
    // that of its base palette.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              CMFCVisualManagerVS2008().basePalette().color(QPalette::Window));
}

TEST_F(Looks, TheFiveHighContrastStylesDifferByTheirAccentOnEachScheme)
{
    const CRuntimeClass* kinds[] = {RUNTIME_CLASS(CMFCVisualManager), RUNTIME_CLASS(CMFCVisualManagerOfficeXP),
                                    RUNTIME_CLASS(CMFCVisualManagerVS2005), RUNTIME_CLASS(CMFCVisualManagerVS2008),
                                    RUNTIME_CLASS(CMFCVisualManagerOffice2007)};
    for (int scheme : {1, 2}) {
        GetGlobalData().SetHighContrastMode(scheme);
        // The set starts anew for each scheme: accents must differ between the five kinds within a
        // scheme, but may recur in the other one.
        std::set<QRgb> accents;
        for (const CRuntimeClass* kind : kinds) {
            // The manager is chosen after the scheme, so the palette read next belongs to this
            // pair of kind and scheme.
            CMFCVisualManager::SetDefaultManager(kind);
            const QPalette p = QApplication::palette();
            EXPECT_EQ(p.color(QPalette::Window), scheme == 1 ? QColor(Qt::black) : QColor(Qt::white));
            const QColor accent = p.color(QPalette::Highlight);
            accents.insert(accent.rgb());
            // The selection stays readable: its text contrasts with it.
            EXPECT_GT(std::abs(accent.lightness() - p.color(QPalette::HighlightedText).lightness()), 100);
        }
        EXPECT_EQ(accents.size(), 5u) << "scheme " << scheme;
    }
}

} // namespace
