#include "common/property/checker_panel.h"
#include "common/property/settings_store_ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Kestrova;
using Property::CheckerImagesSection;
using Property::SettingsStoreINI;

TEST(CheckerImagesSection, RoundTripWithPathsRelativeToTheSet)
{
    QTemporaryDir dir;
    const fos::wpath_class set(dir.filePath(QStringLiteral("sets/walk.tolmi_checker")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sets")));
    const fos::wpath_class a(dir.filePath(QStringLiteral("cut/A0001.png")));
    const fos::wpath_class b(dir.filePath(QStringLiteral("sets/B0001.png")));
    {
        CheckerImagesSection section(CheckerImagesSection::setSectionName(), {});
        section.imagePaths = {a, b};
        section.pictureIndex.set(1);
        section.centerX.set(12.5f);
        section.centerY.set(-3.0f);
        section.zoomScale.set(1000.0f); // beyond the engine's zoom: clamped
        SettingsStoreINI store(set, SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        ASSERT_TRUE(section.save(store));
        store.close();
    }
    QFile raw(set.toQString());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(raw.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Celvane/1.5/Checker]")));
    EXPECT_TRUE(text.contains(QStringLiteral("../cut/A0001.png"))) << text.toStdString();

    CheckerImagesSection read(CheckerImagesSection::setSectionName(), {});
    SettingsStoreINI store(set, SettingsStoreINI::Read, QString());
    ASSERT_TRUE(read.load(store));
    ASSERT_EQ(read.imagePaths.size(), 2u);
    EXPECT_EQ(read.imagePaths[0], a);
    EXPECT_EQ(read.imagePaths[1], b);
    EXPECT_EQ(read.pictureIndex.get(), 1u);
    EXPECT_EQ(read.centerX.get(), 12.5f);
    EXPECT_EQ(read.centerY.get(), -3.0f);
    EXPECT_EQ(read.zoomScale.get(), 100.0f);
}

TEST(CheckerImagesSection, DamagedValuesTakeTheirDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.tolmi_checker"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Celvane/1.5/Checker]\nimage.size=4000000000\nimage.0=a.png\nindex=-7\ncenterX=inf\ncenterY=5\n"
               "zoom=nan\n");
    file.close();
    CheckerImagesSection read(CheckerImagesSection::setSectionName(), {});
    SettingsStoreINI store(fos::wpath_class(path), SettingsStoreINI::Read, QString());
    ASSERT_TRUE(read.load(store));
    // The count cannot exceed the keys there are.
    EXPECT_LE(read.imagePaths.size(), 8u);
    EXPECT_EQ(read.imagePaths.at(0), fos::wpath_class(dir.filePath(QStringLiteral("a.png"))));
    EXPECT_EQ(read.pictureIndex.get(), 0u);
    EXPECT_EQ(read.centerX.get(), -1.0f); // not finite: fitted
    EXPECT_EQ(read.centerY.get(), -1.0f);
    EXPECT_EQ(read.zoomScale.get(), read.zoomScale.defaultValue());
    // Another section name: nothing, and no pictures.
    CheckerImagesSection other(QStringLiteral("Other"), {});
    other.imagePaths = {fos::wpath_class("/x.png")};
    EXPECT_FALSE(other.load(store));
    EXPECT_TRUE(other.imagePaths.empty());
}

} // namespace
