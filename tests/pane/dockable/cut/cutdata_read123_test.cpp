// Hand-made old project archives: checked cels of versions 2 and 3, the
// view settings of version 3, the limits that refuse a layout, lying
// counts, an unknown version and an impossible time; each read once and
// replaced by the project file.
#include "pane/dockable/cut/cutdata.h"

#include "afx/app/winapp.h"
#include "common/file/file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

// The bytes of an archive, little-endian.
struct Archive {
    QByteArray bytes;
    Archive& word(std::uint16_t v) { return raw(&v, 2); }
    Archive& integer(std::int32_t v) { return raw(&v, 4); }
    Archive& byte(std::uint8_t v) { return raw(&v, 1); }
    Archive& string(const QByteArray& text)
    {
        byte(std::uint8_t(text.size()));
        bytes += text;
        return *this;
    }
    Archive& time6(std::uint16_t year = 2020)
    {
        for (std::uint16_t f :
             {year, std::uint16_t(5), std::uint16_t(6), std::uint16_t(7), std::uint16_t(8), std::uint16_t(9)})
            word(f);
        return *this;
    }
    // An image list with its bitmap and its mask.
    Archive& imageList()
    {
        word(0x4C49);
        bytes += QByteArray(16, '\0');
        word(0x0001);
        bytes += QByteArray(8, '\0');
        for (int i = 0; i < 2; ++i) {
            word(0x4D42);
            std::uint32_t size = 20;
            raw(&size, 4);
            bytes += QByteArray(14, '\0');
        }
        return *this;
    }
    Archive& raw(const void* p, int n)
    {
        bytes += QByteArray(static_cast<const char*>(p), n);
        return *this;
    }
};

// Version 2: cel group of kind 2, letter B, with entries 3 and 12 marked
// and one unmarked; kinds 0 and 1 mark A 1.
Archive version2(std::int32_t lyingCount = 0, std::uint16_t year = 2020)
{
    Archive a;
    a.word(2).string("").time6(year);
    for (int kind = 0; kind < 3; ++kind) {
        for (int letter = 0; letter < 26; ++letter) {
            if (lyingCount != 0 && kind == 0 && letter == 0) {
                a.integer(lyingCount).imageList();
                continue;
            }
            if (kind < 2 && letter == 0) {
                a.integer(1).imageList().string("1\nx").time6();
            } else if (kind == 2 && letter == 1) {
                a.integer(3).imageList().string("3\nok").time6().string("  12\nok").time6().string("4\n").time6();
            } else {
                a.integer(0);
            }
        }
    }
    return a;
}

Archive version3(std::int32_t first, std::int32_t end, std::int32_t letter = 2)
{
    Archive a;
    a.word(3).integer(first).integer(end).integer(0);
    for (int kind = first; kind < end; ++kind) {
        a.integer(2);
        // A: cel 7 marked (record version 2), cel 8 not (record version 1).
        a.integer(1).imageList().integer(2);
        a.integer(2).integer(7).string("a").time6().byte(1);
        a.integer(1).integer(8).string("a").string("b").time6().byte(0);
        a.integer(1).imageList().integer(0);
    }
    a.integer(3).integer(1).integer(0).byte(1).integer(1).integer(letter);
    return a;
}

class OldCut {
public:
    OldCut()
    {
        savedData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
        for (const char* file :
             {"_Line/A/a007.png", "_Paint/A/a007.png", "_Line/B/b003.png", "_Paint/B/b003.png", "_Line/B/b012.png",
              "_Paint/B/b012.png", "_Line/B/b004.png", "_Paint/B/b004.png", "_Line/C/c001.png"})
            add(QString::fromLatin1(file));
        QDir().mkpath(root() + QStringLiteral("/_Cell/A"));
        QDir().mkpath(root() + QStringLiteral("/_Cell/B"));
    }
    ~OldCut()
    {
        if (savedData_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedData_);
    }
    QString root() const { return dir_.filePath(QStringLiteral("cut")); }
    fos::wpath_class path(const char* relative) const
    {
        return fos::wpath_class(root() + u'/' + QLatin1String(relative));
    }
    void add(const QString& relative, const QByteArray& bytes = "x") const
    {
        const QString file = root() + u'/' + relative;
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    fos::wpath_class archive(const Archive& a) const
    {
        add(QStringLiteral("TolmiProject.dat"), a.bytes);
        return path("TolmiProject.dat");
    }

private:
    QTemporaryDir dir_;
    QByteArray savedData_;
};

struct QuietBoxes {
    QuietBoxes()
    {
        previous = AfxSetMessageBoxHook([this](const QString&, const QString&, unsigned) {
            ++count;
            return int(IDOK);
        });
    }
    ~QuietBoxes() { AfxSetMessageBoxHook(previous); }
    AfxMessageBoxHook previous;
    int count = 0;
};

} // namespace

TEST(CutDataOldArchive, Version2MarksCelsAndIsReplacedByTheProjectFile)
{
    OldCut cut;
    cut.archive(version2());
    QuietBoxes boxes;
    CutPath cutPath;
    CutData data(&cutPath);
    ASSERT_TRUE(data.OpenCut(cut.path("")));
    EXPECT_TRUE(File::isReadOnly(cut.path("_Line/B/b003.png")));
    EXPECT_TRUE(File::isReadOnly(cut.path("_Paint/B/b012.png")));
    // Unmarked, and marks of kinds 0 and 1, change nothing.
    EXPECT_FALSE(File::isReadOnly(cut.path("_Line/B/b004.png")));
    EXPECT_FALSE(File::isReadOnly(cut.path("_Line/A/a001.png")));
    EXPECT_TRUE(fos::exists(cut.path("Cut.ini")));
    EXPECT_FALSE(fos::exists(cut.path("TolmiProject.dat")));
    EXPECT_EQ(boxes.count, 0);
    data.Close();
}

TEST(CutDataOldArchive, Version3SettingsAndLayoutLimits)
{
    struct Case {
        const char* name;
        Archive archive;
        bool read;
    };
    const Case cases[] = {
        {"cels only", version3(2, 3), true},
        {"first equals end", version3(1, 1), false},
        {"end past 3", version3(2, 4), false},
        {"letter 30 keeps the sub-folder", version3(2, 3, 30), true},
        {"unknown version", Archive().word(9), false},
        {"lying count", version2(0x7FFFFFFF), false},
        {"year 1969", version2(0, 1969), false},
        {"truncated",
         [] {
             Archive a = version2();
             a.bytes.chop(40);
             return a;
         }(),
         false},
    };
    for (const Case& c : cases) {
        OldCut cut;
        cut.add(QStringLiteral("Cut.ini"), "");
        QuietBoxes boxes;
        CutPath cutPath;
        CutData data(&cutPath);
        ASSERT_TRUE(data.OpenCut(cut.path(""))) << c.name;
        data.section->currentSubFolder.set(u"B");
        EXPECT_EQ(data.readOldProjectFile(cut.archive(c.archive)), c.read) << c.name;
        EXPECT_EQ(fos::exists(cut.path("TolmiProject.dat")), !c.read) << c.name;
        if (c.read) {
            EXPECT_TRUE(File::isReadOnly(cut.path("_Line/A/a007.png"))) << c.name;
            EXPECT_EQ(data.section->sortOrder.get(), 3);
            EXPECT_EQ(data.section->listLayout.get(), 1);
            EXPECT_EQ(data.section->imageKind.get(), 1);
            EXPECT_TRUE(data.section->imageTabShown.get());
        }
        if (std::string(c.name) == "cels only") {
            EXPECT_EQ(data.section->currentSubFolder.get().toQString(), QStringLiteral("C"));
        }
        data.Close();
    }
}
