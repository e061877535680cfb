// Writes of a palette file killed at any moment: the next open finds the
// old palette or the whole new one, never a mix, and no journal stays.
#include "palette_fixture.h"

#include "support/child_job.h"
#include "support/killed_run.h"

#include "afx/app/winapp.h"

#include <QDir>

#include <chrono>
#include <csignal>
#include <random>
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
// says 'y' on descriptor args[3] as the save begins; with args[4] >= 0
// kills itself before the writer's chunk of that number.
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

class PaletteJournalTest : public PaletteTest::Fixture {
protected:
    // The bytes a save of this content writes.
    QByteArray savedBytes(const QString& name, int seed, int nameLength)
    {
        ColorData list;
        fill(list, seed, nameLength);
        const QString scratch = file(QStringLiteral("scratch-") + name);
        EXPECT_TRUE(list.SaveTo(scratch));
        const QByteArray bytes = bytesOf(scratch);
        QFile::remove(scratch);
        return bytes;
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
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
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
            ColorData back;
            ASSERT_TRUE(back.LoadFrom(path)) << form.name << " round " << round;
            const QByteArray now = bytesOf(path);
            EXPECT_TRUE(now == oldBytes || now == newBytes)
                << form.name << " round " << round << ": " << now.size() << " bytes, a mix of old and new";
            oldSeen += now == oldBytes;
            newSeen += now == newBytes;
            EXPECT_EQ(back.groups.size(), 10u);
            EXPECT_EQ(entries(), QStringList{form.name}) << "the journal went with the open";
        }
        QFile::remove(path);
    }
    RecordProperty("kills_at_random", randomKills);
    RecordProperty("kills_before_chunks", chunkKills);
    RecordProperty("old", oldSeen);
    RecordProperty("new", newSeen);
    EXPECT_GE(randomKills, 20);
    EXPECT_GT(newSeen, 0) << "a kill after the journal was written completes the save";
}

TEST_F(PaletteJournalTest, AJournalOfAnotherKindIsDropped)
{
    ColorData seed;
    seed.GetGroup(seed.FindOrAddGroup("g")).AddEntry(0x123456, "x");
    ASSERT_TRUE(seed.SaveTo(file("j.kpl")));
    const QByteArray before = bytesOf(file("j.kpl"));
    const QString journal = file(".j.kpl.journal");
    for (const QByteArray& bytes : {QByteArray(), QByteArray("CVJRNL01"), QByteArray("not a journal at all, longer"),
                                    QByteArray("CVJRNL01") + QByteArray(8, '\0') + QByteArray(32, 'x')}) {
        writeBytes(journal, bytes);
        ColorData back;
        ASSERT_TRUE(back.LoadFrom(file("j.kpl")));
        EXPECT_EQ(bytesOf(file("j.kpl")), before) << bytes.size();
        EXPECT_FALSE(QFile::exists(journal)) << bytes.size();
    }
    EXPECT_TRUE(boxes.empty());
}

} // namespace

namespace {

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
