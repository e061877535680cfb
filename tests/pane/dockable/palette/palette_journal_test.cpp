// The write journal of palette files: writes killed at any moment leave the
// old palette or the whole new one, never a mix; a journal completes only
// the regular file it was written for, in its own folder, never through a
// link; what else lies under a journal's name is left alone.
#include "palette_fixture.h"

#include "pane/dockable/palette/colordatas.h"

#include "support/child_job.h"
#include "support/cut_swap.h"
#include "support/killed_run.h"

#include "afx/app/winapp.h"
#include "common/cut/cut_path.h"
#include "common/strings/string_table.h"

#include "resource_ids.h"

#include <QCryptographicHash>
#include <QDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Kestrova;

namespace {

// 10,000 colours in ten groups; names long enough that the file takes
// several of the writer's 1 MiB chunks.
void fill(ColorData& list, int seed, int nameLength)
{
    for (int i = 0; i < 10000; ++i) {
        ColorGroup& group = list.GetGroup(list.FindOrAddGroup(QStringLiteral("group %1").arg(i % 10)));
        group.AddEntry(0x100000u + std::uint32_t(i) * 7u + std::uint32_t(seed),
                       QString(nameLength, QChar(u'a' + seed)) + QString::number(i));
    }
}

// Saves palette args[0] with content seed args[1], name length args[2];
// with args[3] >= 0 kills itself before the writer's chunk of that number;
// says 'y' on descriptor args[4] as the save begins.
CELVANE_CHILD_JOB(SavePaletteUntilKilled)
{
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
    transparentColor = PaletteColor::none();
    ColorData list;
    fill(list, std::stoi(args.at(1)), std::stoi(args.at(2)));
    const int killAt = std::stoi(args.at(3));
    int chunk = 0;
    ColorData::setWriteHook([&](std::uint64_t, std::size_t) {
        if (chunk++ == killAt)
            ::raise(SIGKILL);
    });
    [[maybe_unused]] auto w = ::write(std::stoi(args.at(4)), "y", 1);
    return list.SaveTo(QString::fromStdString(args.at(0))) ? 0 : 1;
}

// The two 255-byte names whose shortened journal names were one under the
// 32-bit hash the journal's name once carried.
QString collidingName(int which)
{
    return QString(243, u'p') + (which == 0 ? QStringLiteral("aaaaayqf") : QStringLiteral("aaaacgi6")) +
           QStringLiteral(".kpl");
}

QByteArray sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); }

// The header of a journal in this program's form that claims parts of
// these sizes and digests; whole, with its parts, in journalBytes.
QByteArray journalHeader(const QByteArray& name, std::uint64_t contentBytes, const QByteArray& contentDigest,
                         std::uint64_t previousBytes, const QByteArray& previousDigest)
{
    auto number = [](std::uint64_t v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char(v >> (8 * i));
        return out;
    };
    QByteArray header = "CVJRNL02" + number(8 + 4 + 2 + 8 + 32 + 8 + 32 + 32 + std::uint64_t(name.size()), 4) +
                        number(std::uint64_t(name.size()), 2) + name + number(contentBytes, 8) + contentDigest +
                        number(previousBytes, 8) + previousDigest;
    return header + sha(header);
}

// A journal in this program's form, for hostile folders that plant one.
QByteArray journalBytes(const QByteArray& name, const QByteArray& content, const QByteArray& previous)
{
    return journalHeader(name, std::uint64_t(content.size()), sha(content), std::uint64_t(previous.size()),
                         sha(previous)) +
           content + previous;
}

// A journal of the earlier form: magic, length, SHA-256, content.
QByteArray oldJournalBytes(const QByteArray& content)
{
    QByteArray out("CVJRNL01");
    for (int i = 0; i < 8; ++i)
        out += char(std::uint64_t(content.size()) >> (8 * i));
    return out + QCryptographicHash::hash(content, QCryptographicHash::Sha256) + content;
}

long peakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class PaletteJournalTest : public PaletteTest::Fixture {
protected:
    // The bytes a save of this content writes.
    QByteArray savedBytes(const QString& name, int seed, int nameLength)
    {
        ColorData list;
        fill(list, seed, nameLength);
        return bytesOfList(list, name);
    }
    // The bytes a list saves to a file of that name's form.
    QByteArray bytesOfList(ColorData& list, const QString& name)
    {
        const QString scratch = file(QStringLiteral("scratch-") + QString(name).right(20));
        EXPECT_TRUE(list.SaveTo(scratch));
        const QByteArray bytes = bytesOf(scratch);
        QFile::remove(scratch);
        return bytes;
    }
    QByteArray smallPalette(const QString& entry)
    {
        ColorData list;
        list.GetGroup(list.FindOrAddGroup("g")).AddEntry(0x123456, entry);
        return bytesOfList(list, QStringLiteral("x.kpl"));
    }
    // Runs the saving child; with delay, kills it that long after it began.
    // took: from the start of the save to the child's end.
    int runChild(const QString& path, int seed, int nameLength, int killAtChunk,
                 std::optional<std::chrono::microseconds> delay = std::nullopt,
                 std::chrono::microseconds* took = nullptr)
    {
        return KilledRun::run(
            "SavePaletteUntilKilled",
            {path.toStdString(), std::to_string(seed), std::to_string(nameLength), std::to_string(killAtChunk)}, delay,
            took);
    }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }
    static QString journalOf(const QString& path)
    {
        const QFileInfo info(path);
        return info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".journal"));
    }
    // What an open for reading, then an edit, make of the file.
    QByteArray readThenEdit(const QString& path)
    {
        ColorData list;
        list.path = fos::wpath_class(path);
        EXPECT_TRUE(list.Reload());
        const QByteArray read = bytesOfList(list, path);
        bool locked = false;
        EXPECT_TRUE(list.BeginEdit(locked));
        list.EndEdit(locked);
        return read;
    }
};

TEST_F(PaletteJournalTest, AKilledSaveLeavesTheOldPaletteOrTheNewOne)
{
    struct Form {
        const char* name;
        int oldLength, newLength; // a shorter new content leaves an old tail to cut
    };
    const Form forms[] = {{"p.kpl", 150, 90}, {"p.kpl", 90, 150}, {"p.csv", 150, 90}, {"p.csv", 90, 150}};
    std::mt19937 random(std::random_device{}());
    int randomKills = 0, chunkKills = 0, oldSeen = 0, newSeen = 0;
    for (const Form& form : forms) {
        const QString path = file(form.name);
        const QByteArray oldBytes = savedBytes(form.name, 0, form.oldLength);
        const QByteArray newBytes = savedBytes(form.name, 1, form.newLength);
        ASSERT_GT(std::max(oldBytes.size(), newBytes.size()), 1 << 20) << "one chunk only";
        const int chunks = int((newBytes.size() + (1 << 20) - 1) >> 20);
        // One whole save, for the span the random kills fall in.
        writeBytes(path, oldBytes);
        std::chrono::microseconds span{};
        ASSERT_EQ(runChild(path, 1, form.newLength, -1, std::nullopt, &span), 0);
        ASSERT_EQ(bytesOf(path), newBytes);

        // Killed before each chunk of the writer, then at random moments of
        // the save until six kills landed before its end.
        int formKills = 0;
        for (int round = 0; (round < chunks || formKills < 6) && round < chunks + 60; ++round) {
            writeBytes(path, oldBytes);
            const bool atChunk = round < chunks;
            const int status = atChunk ? runChild(path, 1, form.newLength, round)
                                       : runChild(path, 1, form.newLength, -1,
                                                  std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(
                                                      0, span.count())(random)));
            if (status != 128 + SIGKILL)
                ASSERT_EQ(status, 0);
            else if (atChunk)
                ++chunkKills;
            else
                ++formKills, ++randomKills;
            // An open for reading reads old or new and writes nothing; the
            // next edit leaves the file holding what was read.
            const QByteArray left = bytesOf(path);
            ColorData back;
            back.path = fos::wpath_class(path);
            ASSERT_TRUE(back.Reload()) << form.name << " round " << round;
            EXPECT_EQ(bytesOf(path), left) << form.name << " round " << round << ": a read-only open wrote";
            EXPECT_EQ(back.groups.size(), 10u);
            const QByteArray read = bytesOfList(back, form.name);
            EXPECT_TRUE(read == oldBytes || read == newBytes)
                << form.name << " round " << round << ": read " << read.size() << " bytes, a mix of old and new";
            bool locked = false;
            ASSERT_TRUE(back.BeginEdit(locked)) << form.name << " round " << round;
            back.EndEdit(locked);
            EXPECT_EQ(bytesOf(path), read) << form.name << " round " << round;
            oldSeen += read == oldBytes;
            newSeen += read == newBytes;
            EXPECT_EQ(entries(), QStringList{form.name}) << "the journal went with the edit";
        }
        QFile::remove(path);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    RecordProperty("kills_at_random", randomKills);
    RecordProperty("kills_before_chunks", chunkKills);
    RecordProperty("old", oldSeen);
    RecordProperty("new", newSeen);
    EXPECT_GE(randomKills, 20);
    EXPECT_GT(newSeen, 0) << "a kill after the journal was written completes the save";
}

// A cut folder whose palettes are links to files outside it, with journals
// beside the links: no open, read-only or for an edit, writes outside.
TEST_F(PaletteJournalTest, ALinkInTheFolderNeverCarriesAJournalOutside)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString victim = outside.filePath(QStringLiteral("victim.txt"));
    const QString shared = outside.filePath(QStringLiteral("shared.tolmi_palette"));
    const QByteArray victimBytes("the user's own text, no palette\n");
    const QByteArray sharedBytes = smallPalette(QStringLiteral("shared"));
    const QByteArray planted = smallPalette(QStringLiteral("planted"));
    struct Case {
        const char* link;
        QString target;
        QByteArray journal;
        bool hard = false; // a second name of the file, not a symbolic link
    };
    const Case cases[] = {
        {"evil.csv", victim, oldJournalBytes("\"g\",\"planted\",\"123456\"\r\n")},
        {"evil.csv", victim, journalBytes("evil.csv", "\"g\",\"planted\",\"123456\"\r\n", victimBytes)},
        {"pal.tolmi_palette", shared, oldJournalBytes(planted)},
        {"pal.tolmi_palette", shared, journalBytes("pal.tolmi_palette", planted, sharedBytes)},
        {"pal.tolmi_palette", shared, journalBytes("shared.tolmi_palette", planted, sharedBytes)},
        {"pal.tolmi_palette", shared, journalBytes("pal.tolmi_palette", planted, sharedBytes), true},
    };
    writeBytes(victim, victimBytes);
    writeBytes(shared, sharedBytes);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(n++) + " " + c.link);
        const QString link = file(c.link);
        QFile::remove(link);
        if (c.hard)
            ASSERT_EQ(::link(QFile::encodeName(c.target).constData(), QFile::encodeName(link).constData()), 0);
        else
            ASSERT_TRUE(QFile::link(c.target, link));
        writeBytes(journalOf(link), c.journal);
        {
            ColorData read;
            read.LoadFrom(link);
            ColorData edited;
            edited.within = fos::wpath_class(dir.path());
            edited.path = fos::wpath_class(link);
            bool locked = false;
            if (edited.Reload() && edited.BeginEdit(locked))
                edited.EndEdit(locked);
        }
        EXPECT_EQ(bytesOf(victim), victimBytes) << "written through the link";
        EXPECT_EQ(bytesOf(shared), sharedBytes) << "written through the link";
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
        if (c.hard) {
            EXPECT_GE(boxesWith(IDS_PALETTE_JOURNAL_IGNORED), 1);
            EXPECT_TRUE(boxWith(IDS_PALETTE_JOURNAL_LINKED_FILE)) << "the journal is named, with why";
        }
        QFile::remove(journalOf(link));
    }
}

// A cut's palette is written only within the cut: an edit of one that
// links to a palette outside, or of one in a folder linked outside, is
// refused with why, and a new one is not made in a linked folder; the
// files outside keep their bytes and nothing appears there. A palette the
// user chose outside any cut that links to a shared one writes the shared
// file, as the user set it up.
TEST_F(PaletteJournalTest, ACutsPaletteIsWrittenOnlyWithinTheCut)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString shared = outside.filePath(QStringLiteral("shared.tolmi_palette"));
    const QByteArray sharedBytes = smallPalette(QStringLiteral("shared"));
    const auto contents = [&] {
        std::map<QString, QByteArray> out;
        for (const QString& name :
             QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            out[name] = bytesOf(outside.filePath(name));
        return out;
    };
    // Adds an entry inside one edit: whether the edit was written.
    const auto edit = [](ColorData& list) {
        bool locked = false;
        if (!list.Reload() || !list.BeginEdit(locked))
            return false;
        list.GetGroup(0).AddEntry(0x654321, QStringLiteral("added"));
        list.modified = true;
        list.EndEdit(locked);
        return !list.modified;
    };
    const fos::wpath_class cut(dir.path());
    struct Case {
        const char* what;
        const char* path; // in the cut
        bool folderLink;  // "linked" links to the outside folder, else path to the shared file
        bool create;
    };
    const Case cases[] = {
        {"the palette links to a file outside", "pal.tolmi_palette", false, false},
        {"its folder links to a folder outside", "linked/shared.tolmi_palette", true, false},
        {"a new palette in a folder linked outside", "linked/new.tolmi_palette", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(shared, sharedBytes);
        const QString link = file(c.folderLink ? QStringLiteral("linked") : QString::fromLatin1(c.path));
        ASSERT_TRUE(QFile::link(c.folderLink ? outside.path() : shared, link));
        const auto before = contents();
        boxes.clear();
        if (c.create) {
            ColorDatas registry;
            EXPECT_EQ(registry.OpenOrCreate(fos::wpath_class(file(c.path)), cut), nullptr);
        } else {
            ColorData list;
            list.within = cut;
            list.path = fos::wpath_class(file(c.path));
            EXPECT_FALSE(edit(list));
            EXPECT_EQ(boxesWith(24673), 1) << "said why";
        }
        EXPECT_EQ(contents(), before) << "written outside the cut";
        QFile::remove(link);
    }

    writeBytes(shared, sharedBytes);
    const QString mine = file(QStringLiteral("mine.tolmi_palette"));
    ASSERT_TRUE(QFile::link(shared, mine));
    ColorData list;
    list.path = fos::wpath_class(mine);
    ASSERT_TRUE(edit(list));
    ColorData back;
    ASSERT_TRUE(back.LoadFrom(shared));
    EXPECT_EQ(back.GetGroup(0).count(), 2) << "the shared palette was not written";
    EXPECT_TRUE(QFileInfo(mine).isSymLink());
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

// A cut folder named through a symbolic link to its real place (the user's
// own set-up): the cut's palette, named through it and bound to it, takes
// its edit, the journal written and removed under the name the cut was
// opened by; nothing is left beside the palette, and a later edit takes
// the earlier one's content.
TEST_F(PaletteJournalTest, ACutNamedThroughALinkHasItsPaletteEdited)
{
    const QString real = file(QStringLiteral("real/cut")), linked = file(QStringLiteral("cut"));
    ASSERT_TRUE(QDir().mkpath(real + QStringLiteral("/_Palette")));
    writeBytes(real + QStringLiteral("/_Palette/p.kpl"), smallPalette(QStringLiteral("the cut's")));
    ASSERT_TRUE(QFile::link(real, linked));
    for (const std::uint32_t colour : {0x654321u, 0x00AA55u}) {
        SCOPED_TRACE(colour);
        boxes.clear();
        ColorData list;
        list.within = fos::wpath_class(linked);
        list.path = fos::wpath_class(linked + QStringLiteral("/_Palette/p.kpl"));
        bool locked = false;
        ASSERT_TRUE(list.Reload());
        ASSERT_TRUE(list.BeginEdit(locked));
        list.GetGroup(0).AddEntry(colour, QStringLiteral("added %1").arg(colour));
        list.modified = true;
        list.EndEdit(locked);
        EXPECT_FALSE(list.modified) << "the edit was not written";
        EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
        ColorData back;
        ASSERT_TRUE(back.LoadFrom(real + QStringLiteral("/_Palette/p.kpl")));
        ASSERT_EQ(back.groups.size(), 1u);
        EXPECT_EQ(back.GetGroup(0).count(), colour == 0x654321u ? 2 : 3);
        EXPECT_EQ(QDir(real + QStringLiteral("/_Palette"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("p.kpl")})
            << "something was left beside the palette";
    }
}

// A cut's palette that is a second name of a file elsewhere (a hard link):
// an edit would change the other name's bytes too, so it is refused with
// why, with or without a journal planted beside it; so is a save over it.
// Nothing changes in the list, and the other name keeps its bytes.
TEST_F(PaletteJournalTest, AFileWithAnotherNameIsNeitherEditedNorWrittenInPlace)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString shared = outside.filePath(QStringLiteral("shared.tolmi_palette"));
    const QByteArray sharedBytes = smallPalette(QStringLiteral("shared"));
    writeBytes(shared, sharedBytes);
    const QString link = file(QStringLiteral("pal.tolmi_palette"));
    ASSERT_EQ(::link(QFile::encodeName(shared).constData(), QFile::encodeName(link).constData()), 0);
    answers.rename = [](const QStringList&, const QString&, QString& newName) {
        newName = QStringLiteral("renamed");
        return true;
    };
    for (const bool planted : {false, true}) {
        SCOPED_TRACE(planted ? "a journal planted beside it" : "no journal");
        if (planted)
            writeBytes(journalOf(link),
                       journalBytes("pal.tolmi_palette", smallPalette(QStringLiteral("planted")), sharedBytes));
        boxes.clear();
        ColorData list;
        list.path = fos::wpath_class(link);
        ASSERT_TRUE(list.Reload());
        ASSERT_EQ(list.groups.size(), 1u);
        const QString before = list.groups[0].name;
        EXPECT_FALSE(list.RenameGroupDialog(0, nullptr));
        EXPECT_EQ(list.groups[0].name, before) << "the edit is not begun";
        EXPECT_FALSE(list.modified);
        EXPECT_EQ(boxesWith(24671), 1) << "said why";
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const QString& b) { return b.startsWith(link); }));
        EXPECT_EQ(bytesOf(shared), sharedBytes) << "written in place through the other name";

        boxes.clear();
        ColorData other;
        other.GetGroup(other.FindOrAddGroup("g")).AddEntry(0x654321, "saved over");
        EXPECT_FALSE(other.SaveTo(fos::wpath_class(link)));
        EXPECT_EQ(boxesWith(24671), 1);
        EXPECT_EQ(bytesOf(shared), sharedBytes) << "saved in place through the other name";
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    }
}

// A journal that a killed save left is for that file in that state: a
// palette the user has since replaced keeps the user's content, and two
// long names never share a journal.
TEST_F(PaletteJournalTest, AJournalCompletesOnlyTheFileItWasWrittenFor)
{
    const QString path = file(QStringLiteral("p.kpl"));
    writeBytes(path, savedBytes(QStringLiteral("p.kpl"), 0, 20));
    ASSERT_EQ(runChild(path, 1, 20, 0), 128 + SIGKILL);
    ASSERT_TRUE(QFile::exists(journalOf(path))) << "the kill left a journal";
    const QByteArray replaced = smallPalette(QStringLiteral("the user's own"));
    QFile::remove(path);
    writeBytes(path, replaced);
    for (int open = 0; open < 2; ++open) {
        ColorData back;
        back.path = fos::wpath_class(path);
        ASSERT_TRUE(back.Reload());
        ASSERT_EQ(back.groups.size(), 1u);
        EXPECT_EQ(back.groups[0].entries.at(0).name, QStringLiteral("the user's own"));
        bool locked = false;
        ASSERT_TRUE(back.BeginEdit(locked));
        back.EndEdit(locked);
    }
    EXPECT_EQ(bytesOf(path), replaced);
    ASSERT_EQ(boxesWith(IDS_PALETTE_JOURNAL_IGNORED), 1) << "told once";
    EXPECT_TRUE(boxes[0].contains(path) && boxWith(IDS_PALETTE_JOURNAL_FILE_CHANGED)) << boxes[0].toStdString();
    EXPECT_TRUE(QFile::exists(journalOf(path))) << "left for the user";
    // The next save of the palette writes a journal of its own.
    ColorData list;
    list.GetGroup(list.FindOrAddGroup("g")).AddEntry(0x654321, "saved");
    ASSERT_TRUE(list.SaveTo(path));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("p.kpl")});
    QFile::remove(path);

    // Two names of 255 bytes that share their start and once shared their
    // journal: the cut-short save of the first leaves the second alone.
    const QString first = file(collidingName(0)), second = file(collidingName(1));
    const QByteArray secondBytes = smallPalette(QStringLiteral("second"));
    writeBytes(second, secondBytes);
    writeBytes(first, savedBytes(collidingName(0), 0, 20));
    ASSERT_EQ(runChild(first, 1, 20, 0), 128 + SIGKILL);
    boxes.clear();
    EXPECT_EQ(readThenEdit(second), secondBytes);
    EXPECT_EQ(bytesOf(second), secondBytes);
    EXPECT_EQ(readThenEdit(first), savedBytes(collidingName(0), 1, 20)) << "the first one's journal completes it";
    EXPECT_EQ(entries().size(), 2);
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
}

// Whatever else lies under a journal's name is no journal to apply: the
// palette opens and saves as it is, and only this program's journals that
// do not fit are named, once each. Nothing is read whole before its kind,
// header and size tell it is a journal.
TEST_F(PaletteJournalTest, WhatElseLiesUnderAJournalsNameIsLeftAlone)
{
    const QString path = file(QStringLiteral("j.kpl"));
    const QByteArray before = smallPalette(QStringLiteral("x"));
    const QString journal = journalOf(path);
    constexpr qint64 sparseSize = qint64(1900) << 20;
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString elsewhere = outside.filePath(QStringLiteral("kept.journal"));
    // Link: the journal's name links to the palette, or with bytes to a
    // file of them kept outside the folder.
    enum Kind { Bytes, Folder, Fifo, Link, Sparse };
    constexpr std::uint64_t claimedPart = std::uint64_t(256) << 20;
    const QByteArray claiming =
        journalHeader("j.kpl", claimedPart, QByteArray(32, 'c'), claimedPart, QByteArray(32, 'p'));
    struct Case {
        const char* what;
        Kind kind;
        QByteArray bytes;
        unsigned reason; // 0: no notice
        QString argument = {};
        qint64 size = sparseSize; // of a sparse file
    };
    const Case cases[] = {
        {"an empty file", Bytes, {}, 0},
        {"a file of another kind", Bytes, "not a journal at all, longer", 0},
        {"a journal of the earlier form", Bytes, oldJournalBytes(smallPalette(QStringLiteral("older"))),
         IDS_PALETTE_JOURNAL_NAMES_NO_FILE},
        {"the earlier form's bare header", Bytes, QByteArray("CVJRNL01") + QByteArray(8, '\0') + QByteArray(32, 'x'),
         IDS_PALETTE_JOURNAL_NAMES_NO_FILE},
        {"a damaged journal", Bytes, journalBytes("j.kpl", smallPalette(QStringLiteral("new")), before).chopped(1),
         IDS_PALETTE_JOURNAL_DAMAGED},
        {"another file's journal", Bytes, journalBytes("k.kpl", smallPalette(QStringLiteral("new")), before),
         IDS_PALETTE_JOURNAL_OTHER_FILE, QStringLiteral("k.kpl")},
        {"a journal of no palette", Bytes, journalBytes("j.kpl", QByteArray(40, '\xff'), before),
         IDS_PALETTE_JOURNAL_NO_PALETTE},
        {"a folder", Folder, {}, 0},
        {"a FIFO", Fifo, {}, 0},
        {"a link to the palette", Link, {}, 0},
        {"a link to a journal of this palette kept elsewhere", Link,
         journalBytes("j.kpl", smallPalette(QStringLiteral("planted")), before), 0},
        {"a sparse file", Sparse, {}, 0},
        {"a sparse journal", Sparse, "CVJRNL02", IDS_PALETTE_JOURNAL_DAMAGED},
        // Sized exactly as its header claims, yet neither part could be a
        // state of this small palette: refused before a part is read.
        {"a sparse journal claiming two large parts", Sparse, claiming, IDS_PALETTE_JOURNAL_FILE_CHANGED, QString(),
         qint64(claiming.size() + 2 * claimedPart)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, before);
        switch (c.kind) {
        case Bytes: writeBytes(journal, c.bytes); break;
        case Folder: ASSERT_TRUE(QDir().mkpath(journal + QStringLiteral("/inside"))); break;
        case Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0); break;
        case Link:
            if (!c.bytes.isEmpty())
                writeBytes(elsewhere, c.bytes);
            ASSERT_TRUE(QFile::link(c.bytes.isEmpty() ? path : elsewhere, journal));
            break;
        case Sparse: {
            writeBytes(journal, c.bytes);
            QFile f(journal);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(c.size));
            break;
        }
        }
        // Each case checked on its own, so that one failing leaves the others run.
        [&] {
            boxes.clear();
            const long peakBefore = peakKilobytes();
            ColorData back;
            ASSERT_TRUE(back.LoadFrom(path));
            EXPECT_LT(peakKilobytes() - peakBefore, 64 * 1024) << "read whole";
            ASSERT_EQ(back.groups.size(), 1u);
            EXPECT_EQ(back.groups[0].entries.at(0).name, QStringLiteral("x"));
            EXPECT_EQ(bytesOf(path), before);
            EXPECT_TRUE(QFileInfo(journal).exists() || QFileInfo(journal).isSymLink()) << "removed";
            if (c.reason == 0) {
                EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
            } else {
                ASSERT_EQ(boxes.size(), 1u);
                const QString reason =
                    c.argument.isEmpty() ? LoadStringToWstr(c.reason) : LoadStringToWstr(c.reason).arg(c.argument);
                EXPECT_TRUE(boxWith(IDS_PALETTE_JOURNAL_IGNORED) && boxes[0].contains(reason))
                    << boxes[0].toStdString();
            }
            // The palette still saves.
            back.GetGroup(0).AddEntry(0x445566, "y");
            ASSERT_TRUE(back.SaveTo(path)) << (boxes.empty() ? "" : boxes.back().toStdString());
            ColorData saved;
            ASSERT_TRUE(saved.LoadFrom(path));
            EXPECT_EQ(saved.GetGroup(0).count(), 2);
            EXPECT_EQ(saved.GetGroup(0).GetEntry(0).name, QStringLiteral("x"));
            if (c.kind == Link && !c.bytes.isEmpty()) {
                EXPECT_EQ(bytesOf(elsewhere), c.bytes) << "the linked file was changed";
            }
        }();
        if (c.kind == Folder)
            QDir(journal).removeRecursively();
        else
            QFile::remove(journal);
    }
}

// A palette whose name is near the file system's limit still saves: its
// journal's name is shortened to fit.
TEST_F(PaletteJournalTest, APaletteOfALongNameSaves)
{
    for (const int length : {240, 250, 255}) {
        const QString name = QString(length - 4, u'p') + QStringLiteral(".kpl");
        ColorData list;
        list.GetGroup(list.FindOrAddGroup("g")).AddEntry(0x123456, "x");
        ASSERT_TRUE(list.SaveTo(file(name))) << length << ": " << (boxes.empty() ? "" : boxes[0].toStdString());
        ColorData back;
        ASSERT_TRUE(back.LoadFrom(file(name))) << length;
        EXPECT_EQ(back.groups.size(), 1u);
        EXPECT_EQ(entries(), QStringList{name}) << length;
        QFile::remove(file(name));
    }
}

} // namespace

// The open cut's folder swapped for a link to another cut holding a
// palette of the same name, before a palette is edited or made or at the
// first check: the other cut's palettes and folders stay as they were, and
// the refusal is said.
TEST_F(PaletteJournalTest, ACutPaletteNeverFollowsTheCutFoldersNameElsewhere)
{
    for (const bool make : {false, true})
        for (const bool beforeTheJob : {true, false}) {
            SCOPED_TRACE(std::string(make ? "a new palette" : "an edit") +
                         (beforeTheJob ? ", swapped before it" : ", swapped at its first check"));
            Kestrova::Test::CutSwap swap;
            swap.addToBoth(QStringLiteral("_Palette/p.kpl"), smallPalette(QStringLiteral("the cut's")));
            CutPath open;
            ASSERT_TRUE(open.openDir(fos::wpath_class(swap.cut())));
            boxes.clear();
            ColorData list;
            list.within = open.dir();
            list.path = open.dir() / "_Palette/p.kpl";
            ASSERT_TRUE(list.Reload());
            swap.hashOther();
            if (beforeTheJob)
                swap.swapNow();
            else
                swap.swapAtFirstChange();
            if (make) {
                ColorDatas registry;
                EXPECT_EQ(registry.OpenOrCreate(open.dir() / "_Palette/new.kpl", open.dir()), nullptr);
            } else {
                bool locked = false;
                if (list.BeginEdit(locked)) {
                    list.GetGroup(0).AddEntry(0x654321u, QStringLiteral("added"));
                    list.modified = true;
                    list.EndEdit(locked);
                }
            }
            OS::testHooks::beforeChange = nullptr;
            EXPECT_TRUE(swap.swapped() || !make);
            EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
            EXPECT_FALSE(boxes.empty()) << "the refusal is said";
        }
}
