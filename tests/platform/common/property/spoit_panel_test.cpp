/*
 * Saves a SpoitPanelSection through a SettingsStoreINI into a temporary folder and loads it into a
 * fresh section, so the values compared at the end have come through the file. A second test puts
 * raw strings in the store, standing for an edited file, and checks what load() makes of them. In
 * both tests the writing store is flushed and goes out of scope before the reading store opens the
 * same path.
 */
#include "common/property/spoit_panel.h"

#include "common/property/settings_store_ini.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Kestrova;
using namespace Kestrova::Property;

namespace {

// Shared by the section and the store: the raw setValue() calls of the second test must use the
// section's own name, or load() would not meet the values they write.
const QString s_name = QStringLiteral("Celvane/SpoitPanel1");

TEST(SpoitPanelSection, TabsWithCentreAndZoomRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fos::wpath_class file = fos::wpath_class(dir.path()) / fos::wpath_class("Spoit.ini");
    SpoitPanelSection out(s_name);
    // -1 stands for no active tab, which is also the answer for a section that has no tabs yet.
    EXPECT_EQ(out.activeTab(), -1);
    out.add(fos::wpath_class(QStringLiteral("/r/Face.png")), QPointF(120.5, 80.25), 2.5f);
    // The path differs from the first one in a single letter's case, so a comparison that ignored
    // case would merge the two tabs. The centre (-1, -1) with zoom 0 is the pair that stands for a
    // fit.
    out.add(fos::wpath_class(QStringLiteral("/r/face.png")), QPointF(-1, -1), 0.0f);
    out.setActiveTab(1);
    out.tabLabelMode.set(2);
    out.transparentColorMode.set(true);
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, s_name, Kestrova::File::Bound::usersOwnFile());
        ASSERT_TRUE(out.save(store));
        store.flush();
    }
    SpoitPanelSection in(s_name);
    {
        const SettingsStoreINI store(file, SettingsStoreINI::Read, s_name);
        ASSERT_TRUE(in.load(store));
    }
    ASSERT_EQ(in.size(), 2);
    EXPECT_EQ(in.activeTab(), 1);
    EXPECT_EQ(in.tabLabelMode.get(), 2);
    EXPECT_TRUE(in.transparentColorMode.get());
    fos::wpath_class path;
    QPointF centre;
    float zoom = 0;
    ASSERT_TRUE(in.get(0, path, centre, zoom));
    EXPECT_EQ(path, fos::wpath_class(QStringLiteral("/r/Face.png")));
    // 120.5, 80.25 and 2.5 have exact binary forms, so their way through text can be checked
    // without a tolerance.
    EXPECT_EQ(centre, QPointF(120.5, 80.25));
    EXPECT_EQ(zoom, 2.5f);
    ASSERT_TRUE(in.get(1, path, centre, zoom));
    EXPECT_EQ(path, fos::wpath_class(QStringLiteral("/r/face.png"))) << "another file in another case";
    // Valid indexes run from 0 to size() - 1. With two tabs, both 2 and -1 are answered with
    // false.
    EXPECT_FALSE(in.get(2, path, centre, zoom));
    EXPECT_FALSE(in.get(-1, path, centre, zoom));
}

TEST(SpoitPanelSection, HandEditedValuesThatAreNotFiniteReadAsAFit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fos::wpath_class file = fos::wpath_class(dir.path()) / fos::wpath_class("Spoit.ini");
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, s_name, Kestrova::File::Bound::usersOwnFile());
        store.setValue(s_name, QStringLiteral("tabPath.size"), QStringLiteral("4"));
        for (int i = 0; i < 4; ++i)
            store.setValue(s_name, QStringLiteral("tabPath.%1").arg(i), QStringLiteral("/r/%1.png").arg(i));
        // Read by column: tab 0 has a nan centre, tab 1 a zoom of -inf, tab 2 an inf centre, and
        // tab 3 has good numbers here but gets no zoom.
        const char* xs[] = {"nan", "10", "inf", "12"};
        const char* zooms[] = {"2", "-inf", "3", "1.5"};
        store.setValue(s_name, QStringLiteral("tabCentreX.size"), QStringLiteral("4"));
        store.setValue(s_name, QStringLiteral("tabCentreY.size"), QStringLiteral("4"));
        // The zoom list is one short: the last tab has none.
        store.setValue(s_name, QStringLiteral("tabZoom.size"), QStringLiteral("3"));
        for (int i = 0; i < 4; ++i) {
            store.setValue(s_name, QStringLiteral("tabCentreX.%1").arg(i), QString::fromLatin1(xs[i]));
            store.setValue(s_name, QStringLiteral("tabCentreY.%1").arg(i), QStringLiteral("5"));
            if (i < 3)
                store.setValue(s_name, QStringLiteral("tabZoom.%1").arg(i), QString::fromLatin1(zooms[i]));
        }
        // A negative index other than -1 also loads as no active tab.
        store.setValue(s_name, QStringLiteral("activeTab"), QStringLiteral("-9"));
        store.flush();
    }
    SpoitPanelSection s(s_name);
    const SettingsStoreINI store(file, SettingsStoreINI::Read, s_name);
    ASSERT_TRUE(s.load(store));
    EXPECT_EQ(s.activeTab(), -1);
    fos::wpath_class path;
    QPointF centre;
    float zoom = 0;
    // One bad value resets centre and zoom together: tab 1 has the usable centre (10, 5), yet it
    // reads as (-1, -1) with zoom 0 because its zoom is -inf.
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(s.get(i, path, centre, zoom));
        // Each row has a value that is not finite, or none at all.
        EXPECT_EQ(centre, QPointF(-1, -1));
        EXPECT_EQ(zoom, 0.0f);
    }
}

} // namespace
