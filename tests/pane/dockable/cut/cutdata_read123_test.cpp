// Hand-made old project archives: checked cels of versions 2 and 3, the
// view settings of version 3, the limits that refuse a layout, lying
// counts, an unknown version and an impossible time; each read once and
// replaced by the project file. Their palettes: a named palette file is
// listed for the cut, an embedded one saved in the cut folder under its
// titles.
#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/palette/colordatas.h"

#include "afx/app/winapp.h"
#include "common/file/file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Kestrova;

namespace {

// The bytes of an archive, little-endian.
struct Archive {
    QByteArray bytes;
    // Values are copied out in the machine's own byte order, so the layout promised above holds on
    // a little-endian host. Every writer returns the archive itself, which lets a record be
    // chained in the order it is read.
    Archive& word(std::uint16_t v) { return raw(&v, 2); }
    Archive& integer(std::int32_t v) { return raw(&v, 4); }
    Archive& byte(std::uint8_t v) { return raw(&v, 1); }
    Archive& string(const QByteArray& text)
    {
        // The length takes a single byte, so text passed here has to be short: 300 bytes would be
        // announced as 44, and the rest would be read as the fields that follow.
        byte(std::uint8_t(text.size()));
        bytes += text;
        return *this;
    }
    // Six words, 12 bytes in all, with the year first. The other five are fixed, so a case can
    // spoil a time through its year alone.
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
            // The size counts the whole block: 2 bytes of marker, these 4 and the 14 zeros after
            // them. The list is thus 28 bytes of header and two blocks of 20, 68 bytes together.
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

// The archive form of a palette with one entry in each group.
QByteArray paletteBytes(const QStringList& groups)
{
    // The palette goes through a real file, so the bytes are what ColorData itself writes and
    // follow its format if that changes. The folder disappears when the function returns, after
    // the bytes have been read.
    QTemporaryDir dir;
    const fos::wpath_class file(dir.filePath(QStringLiteral("p.tolmi_palette")));
    ColorData list;
    for (const QString& name : groups)
        list.GetGroup(list.FindOrAddGroup(name)).AddEntry(0x00123456u, QStringLiteral("x"));
    // An ASSERT would not compile here, since it returns without a value and this function has to
    // return the bytes.
    EXPECT_TRUE(list.SaveTo(file));
    QFile f(file.toQString());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Version 2: cel group of kind 2, letter B, with entries 3 and 12 marked
// and one unmarked; kinds 0 and 1 mark A 1.
Archive version2(std::int32_t lyingCount = 0, std::uint16_t year = 2020, const QByteArray& palettePath = {})
{
    // Palette path and time come first, then 3 kinds of 26 letters, each a count followed, unless
    // it is zero, by an image list and that many entries. Embedded palette bytes, if a test wants
    // them, are appended after the last count.
    Archive a;
    a.word(2).string(palettePath).time6(year);
    for (int kind = 0; kind < 3; ++kind) {
        for (int letter = 0; letter < 26; ++letter) {
            // The false count replaces the one of kind 0, letter A, and no entries follow it. A
            // reader that believed it would take the next letters' counts for entries and run off
            // the end.
            if (lyingCount != 0 && kind == 0 && letter == 0) {
                a.integer(lyingCount).imageList();
                continue;
            }
            if (kind < 2 && letter == 0) {
                a.integer(1).imageList().string("1\nx").time6();
            } else if (kind == 2 && letter == 1) {
                // An entry's text is the cel number, a line break and the mark, which is empty for
                // cel 4. The number 12 has leading spaces, so reading it must skip them.
                a.integer(3).imageList().string("3\nok").time6().string("  12\nok").time6().string("4\n").time6();
            } else {
                a.integer(0);
            }
        }
    }
    return a;
}

// Without palette bytes the archive ends where the palette would start.
Archive version3(std::int32_t first, std::int32_t end, std::int32_t letter = 2)
{
    Archive a;
    // The kinds written run from first up to but not including end: 2 and 3 give kind 2 alone,
    // while 1 and 1 give none.
    a.word(3).integer(first).integer(end).integer(0);
    for (int kind = first; kind < end; ++kind) {
        a.integer(2);
        // A: cel 7 marked (record version 2), cel 8 not (record version 1).
        a.integer(1).imageList().integer(2);
        // Each record opens with its own version, which decides its shape: version 2 carries one
        // string, version 1 two. Both stand in one list, so a reader that chose the shape once for
        // the whole list would lose its place at cel 8.
        a.integer(2).integer(7).string("a").time6().byte(1);
        a.integer(1).integer(8).string("a").string("b").time6().byte(0);
        a.integer(1).imageList().integer(0);
    }
    // The view settings end the archive. The letter is an index from zero, so 2 selects sub-folder
    // C, and 30 lies beyond Z at 25.
    a.integer(3).integer(1).integer(0).byte(1).integer(1).integer(letter);
    return a;
}

// A cut folder in a temporary directory, with the user data directory redirected beside it so that
// a test does not touch the real one. Tests declare it first, so it is destroyed last, after the
// CutData working in it.
class OldCut {
public:
    OldCut()
    {
        savedData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
        // The files match the cels of the archives: B 3, 12 and 4 for version 2, A 7 for version
        // 3. Cel 8 of version 3 has no file, and C is the sub-folder that version 3 selects by
        // default.
        for (const char* file :
             {"_Line/A/a007.png", "_Paint/A/a007.png", "_Line/B/b003.png", "_Paint/B/b003.png", "_Line/B/b012.png",
              "_Paint/B/b012.png", "_Line/B/b004.png", "_Paint/B/b004.png", "_Line/C/c001.png"})
            add(QString::fromLatin1(file));
        QDir().mkpath(root() + QStringLiteral("/_Cell/A"));
        QDir().mkpath(root() + QStringLiteral("/_Cell/B"));
    }
    ~OldCut()
    {
        // Null, unlike empty, means the variable was not set, so it is removed again instead of
        // being left behind as an empty one.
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
    // Creates missing parent folders and replaces the content of an existing file. The default
    // content "x" also serves as a sign that nobody has written to the file since.
    void add(const QString& relative, const QByteArray& bytes = "x") const
    {
        const QString file = root() + u'/' + relative;
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Written before OpenCut, the archive is taken over by the opening; written afterwards, it
    // waits for a direct call of readOldProjectFile.
    fos::wpath_class archive(const Archive& a) const
    {
        add(QStringLiteral("TolmiProject.dat"), a.bytes);
        return path("TolmiProject.dat");
    }

private:
    QTemporaryDir dir_;
    QByteArray savedData_;
};

// Answers each message box with OK and counts it, so a test neither blocks nor misses a message.
// Declared ahead of the CutData, it still answers while that is being destroyed.
struct QuietBoxes {
    QuietBoxes()
    {
        // The hook keeps a pointer to this object, so the object must not be copied or moved while
        // the hook is set. The earlier hook is kept and put back by the destructor.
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

// No Cut.ini exists beforehand: OpenCut alone has to read the archive, mark the files, write the
// new project file and remove the old one, without showing a message.
TEST(CutDataOldArchive, Version2MarksCelsAndIsReplacedByTheProjectFile)
{
    OldCut cut;
    cut.archive(version2());
    QuietBoxes boxes;
    CutPath cutPath;
    CutData data(nullptr, &cutPath, nullptr);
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
             // The archive ends in 24 zero counts of 4 bytes, so 40 bytes less removes the counts
             // of kind 2 for Q to Z. Every marked cel comes before the break, yet the archive is
             // still refused as a whole.
             Archive a = version2();
             a.bytes.chop(40);
             return a;
         }(),
         false},
    };
    for (const Case& c : cases) {
        OldCut cut;
        // With the project file already there and the archive added only after OpenCut, the result
        // of readOldProjectFile can be checked directly.
        cut.add(QStringLiteral("Cut.ini"), "");
        QuietBoxes boxes;
        CutPath cutPath;
        CutData data(nullptr, &cutPath, nullptr);
        ASSERT_TRUE(data.OpenCut(cut.path(""))) << c.name;
        // Differs from the C that the archive selects, so the check further down shows that the
        // setting was really read.
        data.section->currentSubFolder.set(u"B");
        EXPECT_EQ(data.readOldProjectFile(cut.archive(c.archive)), c.read) << c.name;
        // The old file goes only once it has been read; a refused one stays where it is.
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

TEST(CutDataOldArchive, EmbeddedPalettesAreSavedInTheCutFolderUnderTheirTitles)
{
    // Version 0: no archive, the list is put into the access and adopted
    // (a stored group needs a name, so only such a list has empty titles).
    struct Case {
        const char* name;
        int version;
        QStringList titles;
        QStringList taken;
        // Left empty where the exact name does not matter; then only the folder and the length
        // limit are checked.
        QString expected;
    };
    // Each character takes 3 bytes in UTF-8, 900 in all, against the 255 allowed for a file name.
    // With 14 bytes for the extension, at most 80 of them fit, so counting characters instead of
    // bytes would not be enough.
    const QString longTitle(300, u'長');
    const Case cases[] = {
        {"empty titles", 0, {QString(), QString()}, {}, QStringLiteral("palette.tolmi_palette")},
        {"taken twice",
         0,
         {QString()},
         {"palette.tolmi_palette", "palette0.tolmi_palette"},
         QStringLiteral("palette1.tolmi_palette")},
        {"titles joined", 3, {"主線", "影"}, {}, QStringLiteral("主線_影.tolmi_palette")},
        {"a path stays inside", 2, {"../x"}, {}, QStringLiteral("_x.tolmi_palette")},
        {"no hidden name", 2, {".hidden"}, {}, QStringLiteral("hidden.tolmi_palette")},
        {"dots alone", 2, {"..."}, {}, QStringLiteral("_.tolmi_palette")},
        {"long titles", 2, {longTitle}, {}, QString()},
    };
    for (const Case& c : cases) {
        OldCut cut;
        for (const QString& name : c.taken)
            cut.add(name);
        if (c.version != 0) {
            // Version 2 has its empty palette path and time in the header already; version 3 needs
            // them here, just before the embedded palette.
            Archive a = c.version == 2 ? version2() : version3(2, 3);
            if (c.version == 3)
                a.string("").time6();
            a.bytes += paletteBytes(c.titles);
            cut.archive(a);
        }
        QuietBoxes boxes;
        ColorDatas registry;
        // The registry is declared before the access, and both before the CutData that is given
        // the access, so they are destroyed in the opposite order.
        ColorDataAccess access(registry);
        CutPath cutPath;
        CutData data(&access, &cutPath, nullptr);
        ASSERT_TRUE(data.OpenCut(cut.path(""))) << c.name;
        if (c.version == 0) {
            for (const QString& title : c.titles)
                access.current().groups.push_back(ColorGroup{title, {ColorEntry(0x00123456u, QStringLiteral("x"))}});
            // Switched on by hand so that the check below can see the adoption switch it off.
            data.section->colourTabShown.set(true);
            data.AdoptOldPalette();
        }
        ASSERT_EQ(data.section->palettePanel.size(), 1) << c.name;
        fos::wpath_class listed;
        Property::PaletteTabValues values{};
        data.section->palettePanel.get(0, listed, values);
        EXPECT_EQ(values, (Property::PaletteTabValues{-1, -1, -1, -1, -1, 0, 0}));
        const QFileInfo saved(listed.toQString());
        // For the title "../x" this is the check that matters: the file must lie in the cut folder
        // itself, not in its parent.
        EXPECT_EQ(saved.absolutePath(), cut.root()) << c.name;
        EXPECT_TRUE(saved.isFile()) << c.name;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(saved.fileName(), c.expected) << c.name;
        }
        EXPECT_LE(saved.fileName().toUtf8().size(), 255) << c.name;
        EXPECT_FALSE(data.section->colourTabShown.get()) << c.name;
        EXPECT_FALSE(access.isOpen());
        // Once saved, the palette lives in its file and the tab list alone, and the access is left
        // with neither groups nor a path.
        EXPECT_TRUE(access.current().groups.empty() && access.current().path.empty()) << c.name;
        if (c.version == 2) {
            EXPECT_TRUE(File::isReadOnly(cut.path("_Line/B/b003.png")));
        }
        if (c.version == 3) {
            EXPECT_TRUE(File::isReadOnly(cut.path("_Line/A/a007.png")));
        }
        // The saved file holds the palette; the tab list survives the
        // project file.
        QFile savedFile(listed.toQString());
        ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = savedFile.readAll();
        if (c.version != 0) {
            // Saving the adopted list must give the very bytes that were embedded, so nothing is
            // lost between reading and writing.
            EXPECT_EQ(bytes, paletteBytes(c.titles)) << c.name;
        }
        data.Close();
        // Close empties the list, so the one entry found after the second OpenCut can only have
        // come from the project file.
        EXPECT_EQ(data.section->palettePanel.size(), 0);
        ASSERT_TRUE(data.OpenCut(cut.path("")));
        EXPECT_EQ(data.section->palettePanel.size(), 1) << c.name;
        data.Close();
        EXPECT_EQ(boxes.count, 0) << c.name;
    }
}

TEST(CutDataOldArchive, ANamedPaletteFileIsListedAndAMissingPaletteIsNoFailure)
{
    QTemporaryDir elsewhere;
    const QString named = elsewhere.filePath(QStringLiteral("named.tolmi_palette"));
    {
        ColorData list;
        list.GetGroup(list.FindOrAddGroup(QStringLiteral("g"))).AddEntry(0x00123456u, QStringLiteral("x"));
        ASSERT_TRUE(list.SaveTo(fos::wpath_class(named)));
    }
    struct Case {
        const char* name;
        Archive archive;
        // Number of palette tabs expected after opening, 0 or 1.
        int listed;
    };
    const Case cases[] = {
        {"version 2 names a file", version2(0, 2020, named.toUtf8()), 1},
        {"version 3 names a file", version3(2, 3).string(named.toUtf8()), 1},
        {"version 2 ends at the palette", version2(), 0},
        {"version 3 ends at the palette time", version3(2, 3).string(""), 0},
        {"version 3 ends at the palette path", version3(2, 3), 0},
    };
    for (const Case& c : cases) {
        OldCut cut;
        cut.archive(c.archive);
        QuietBoxes boxes;
        ColorDatas registry;
        ColorDataAccess access(registry);
        CutPath cutPath;
        CutData data(&access, &cutPath, nullptr);
        ASSERT_TRUE(data.OpenCut(cut.path(""))) << c.name;
        // An archive that stops anywhere from the palette on still counts as read: it is replaced
        // like a complete one, and its cels are not given up for the missing palette.
        EXPECT_FALSE(fos::exists(cut.path("TolmiProject.dat"))) << c.name;
        ASSERT_EQ(data.section->palettePanel.size(), c.listed) << c.name;
        if (c.listed) {
            fos::wpath_class listed;
            Property::PaletteTabValues values{};
            data.section->palettePanel.get(0, listed, values);
            // The tab points to the named file where it lies, outside the cut; the check after
            // this one shows that no copy was made in the cut folder.
            EXPECT_EQ(listed.toQString(), named) << c.name;
        }
        EXPECT_EQ(QDir(cut.root()).entryList({QStringLiteral("*.tolmi_palette")}).size(), 0) << c.name;
        EXPECT_FALSE(access.isOpen()) << c.name;
        data.Close();
        EXPECT_EQ(boxes.count, 0) << c.name;
    }
}

TEST(CutDataOldArchive, EveryPaletteNameTakenSavesNothing)
{
    OldCut cut;
    cut.add(QStringLiteral("palette.tolmi_palette"));
    // Together with the name without a number this takes palette0 to palette999, 1001 names in
    // all, which leaves AdoptOldPalette none to use.
    for (int j = 0; j < 1000; ++j)
        cut.add(QStringLiteral("palette%1.tolmi_palette").arg(j));
    QuietBoxes boxes;
    ColorDatas registry;
    ColorDataAccess access(registry);
    CutPath cutPath;
    CutData data(&access, &cutPath, nullptr);
    ASSERT_TRUE(data.OpenCut(cut.path("")));
    access.current().groups.push_back(ColorGroup{QString(), {ColorEntry(0x00123456u, QStringLiteral("x"))}});
    data.section->colourTabShown.set(true);
    data.AdoptOldPalette();
    EXPECT_EQ(data.section->palettePanel.size(), 0);
    // The tab stays shown and nothing is listed, in contrast to a successful adoption, which hides
    // it and adds an entry.
    EXPECT_TRUE(data.section->colourTabShown.get());
    EXPECT_TRUE(access.current().path.empty());
    EXPECT_EQ(QDir(cut.root()).entryList({QStringLiteral("*.tolmi_palette")}).size(), 1001);
    // The first and the last name tried still hold the "x" from add(), so no existing palette was
    // overwritten to make room.
    for (const QString& name : {QStringLiteral("palette.tolmi_palette"), QStringLiteral("palette999.tolmi_palette")}) {
        QFile f(cut.root() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("x")) << name.toStdString();
    }
    data.Close();
    // The list that could not be saved stays in the access until Close, which drops it without a
    // message.
    EXPECT_TRUE(access.current().groups.empty());
    EXPECT_EQ(boxes.count, 0);
}

// An old project file that is a link to a file outside the cut, or a second
// name of one, is never opened for its write lock: opening the cut takes
// nothing over, and the file outside keeps its bytes.
TEST(CutDataOldArchive, ALinkedOldProjectFileIsNotOpened)
{
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "a second name" : "a symbolic link");
        OldCut cut;
        QTemporaryDir outside;
        ASSERT_TRUE(outside.isValid());
        const QString elsewhere = outside.filePath(QStringLiteral("TolmiProject.dat"));
        // A valid archive, which as an ordinary file would be taken over; the link is thus the
        // only reason for leaving it alone.
        const QByteArray bytes = version2().bytes;
        {
            QFile f(elsewhere);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QString link = cut.root() + QStringLiteral("/TolmiProject.dat");
        // A hard link works only within one file system, which holds here because both folders are
        // made in the same temporary location.
        if (hard)
            ASSERT_EQ(::link(QFile::encodeName(elsewhere).constData(), QFile::encodeName(link).constData()), 0);
        else
            ASSERT_TRUE(QFile::link(elsewhere, link));
        QuietBoxes boxes;
        CutPath cutPath;
        CutData data(nullptr, &cutPath, nullptr);
        // The result is deliberately not checked: what counts is that no cel is marked and the
        // outside file is unchanged, whether or not the cut opens.
        data.OpenCut(cut.path(""));
        // Cel B 3 is marked in the archive, so a read-only file here would show that the archive
        // had been read through the link.
        EXPECT_FALSE(File::isReadOnly(cut.path("_Line/B/b003.png"))) << "taken over";
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        data.Close();
    }
}
