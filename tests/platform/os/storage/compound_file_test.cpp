/*
 * Checks CompoundFile by changing files under a lock and comparing what is then on disk with a
 * model held in memory. Writers go openWrite, lockForWrite, writeStream or destroyStream, then
 * unlock, which commits; checks made after unlock mostly reopen the path, so they see the file and
 * not the writer's memory. Contents are read back three ways: through openRead, through a Python
 * reader, and by parsing the sectors by hand where placement matters. Child processes cover a kill
 * in mid commit and reading during writes, and rely on streams that carry their own size and seed.
 */
#include "os/storage/compound_file.h"

#include "support/child_job.h"
#include "support/held_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <unistd.h>

using Kestrova::OS::CompoundFile;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The same size and seed give the same bytes, so a test can rebuild a stream's content instead of
// storing it. Only the low byte of each draw is kept.
Bytes pattern(std::size_t size, unsigned seed)
{
    Bytes b(size);
    std::mt19937 random(seed);
    for (auto& x : b)
        x = std::uint8_t(random());
    return b;
}

// A stream that tells whether it came back whole: its size, its seed and
// the pattern of that seed.
Bytes selfChecking(std::size_t size, unsigned seed)
{
    // The size must be at least 8, since the first eight bytes are overwritten with size and seed,
    // low byte first. Size 300 (0x12C) starts the stream with 2C 01 00 00.
    Bytes b = pattern(size, seed);
    for (int i = 0; i < 4; ++i) {
        b[std::size_t(i)] = std::uint8_t(size >> (8 * i));
        b[std::size_t(4 + i)] = std::uint8_t(seed >> (8 * i));
    }
    return b;
}

bool isWhole(const Bytes& b)
{
    // Below eight bytes there is no complete size and seed to decode.
    if (b.size() < 8)
        return false;
    std::uint32_t size = 0, seed = 0;
    for (int i = 0; i < 4; ++i) {
        size |= std::uint32_t(b[std::size_t(i)]) << (8 * i);
        seed |= std::uint32_t(b[std::size_t(4 + i)]) << (8 * i);
    }
    // The size is compared first, so a torn header holding a huge number never makes selfChecking
    // allocate that much. It also ensures that selfChecking gets at least eight bytes.
    return size == b.size() && b == selfChecking(size, seed);
}

std::string temp(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(QString::fromLatin1(name)).toStdString();
}

std::map<std::u16string, Bytes> readAll(const std::string& path)
{
    // A file that does not open gives an empty map, and a stream that is listed but unreadable is
    // left out. Comparing with a non-empty model therefore catches both.
    std::map<std::u16string, Bytes> out;
    auto file = CompoundFile::openRead(path);
    if (!file)
        return out;
    for (const auto& name : file->streamNames())
        if (auto bytes = file->readStream(name))
            out[name] = *bytes;
    return out;
}

// Debian's independent reader: "name md5" of every stream, sorted; empty
// without python3-olefile.
const char* olefileScript = R"(
import sys, hashlib, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for entry in sorted(ole.listdir(streams=True, storages=False)):
    print(entry[0], hashlib.md5(ole.openstream(entry).read()).hexdigest())
)";

bool haveOlefile()
{
    // execute gives a negative value when python3 cannot be started or crashes, so a missing
    // interpreter counts as a missing module here.
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"), QStringLiteral("import olefile")}) == 0;
}

QString olefileListing(const std::string& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(olefileScript), QString::fromStdString(path)});
    // Waits up to a minute; the output is read only after this, so that the listing is complete
    // when the script has ended.
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString expectedListing(const std::map<std::u16string, Bytes>& streams)
{
    // Sorted again by QString, because the text must match the script's sorted output line for
    // line. For the ASCII names used here both orders agree: "S10" comes before "S2", and "big"
    // after every "S" name.
    std::map<QString, QString> sorted;
    for (const auto& [name, bytes] : streams)
        sorted[QString::fromStdU16String(name)] = QString::fromLatin1(
            QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Md5)
                .toHex());
    QString out;
    for (const auto& [name, md5] : sorted)
        out += name + u' ' + md5 + u'\n';
    return out;
}

void expectOlefileReads(const std::string& path, const std::map<std::u16string, Bytes>& model)
{
    // Without the module the check is logged and passed over, so the test still rests on its
    // comparison through readAll.
    if (!haveOlefile()) {
        GTEST_LOG_(INFO) << "python3-olefile is not installed: the independent read is skipped";
        return;
    }
    EXPECT_EQ(olefileListing(path), expectedListing(model));
}

std::u16string name(int i, const char16_t* prefix = u"S")
{
    return std::u16string(prefix) + QString::number(i).toStdU16String();
}

// A version 3 file as its sectors hold it (its FAT in the header's DIFAT):
// the FAT, and each directory entry's name (empty for an unused one) and
// first sector.
struct SectorMap {
    // Indexed by sector number; each value is the next sector of the chain or a marker.
    std::vector<std::uint32_t> fat;
    // Runs parallel to starts, in the order of the directory chain, with unused entries kept so
    // that an index is the entry's place in the directory.
    std::vector<std::u16string> names;
    std::vector<std::uint32_t> starts;
};

SectorMap sectorMap(const std::string& path)
{
    SectorMap map;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return map;
    const QByteArray all = f.readAll();
    // Reads a little-endian 32-bit value; bytes past the end of the file count as zero.
    const auto at32 = [&](qsizetype offset) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && offset + i < all.size(); ++i)
            v |= std::uint32_t(std::uint8_t(all[offset + i])) << (8 * i);
        return v;
    };
    constexpr qsizetype sector = 512;
    std::vector<std::uint32_t>& fat = map.fat;
    // The header's DIFAT has room for 109 FAT sector numbers from offset 0x4C, and 0xFFFFFFFF ends
    // the list early. Sector n lies at (n + 1) * 512 because the header takes the first 512 bytes,
    // so sector 0 is at 512. Each FAT sector adds 128 entries.
    for (int i = 0; i < 109 && at32(0x4C + 4 * i) != 0xFFFFFFFFu; ++i)
        for (int k = 0; k < sector / 4; ++k)
            fat.push_back(at32((qsizetype(at32(0x4C + 4 * i)) + 1) * sector + 4 * k));
    // Follows the directory's chain from the first sector named at 0x30. The end marker is larger
    // than any index into the FAT and so stops the loop; the step count stops it on a chain that
    // runs in a circle.
    for (std::uint32_t d = at32(0x30), steps = 0; d < fat.size() && steps < fat.size(); d = fat[d], ++steps) {
        for (qsizetype e = 0; e < sector / 128; ++e) {
            const qsizetype entry = (qsizetype(d) + 1) * sector + e * 128;
            std::u16string n;
            // The stored length is in bytes and includes the terminating zero, which is why the
            // loop stops two bytes short. "S7" is stored as 6, and c takes the values 0 and 2. A
            // type byte of zero at 0x42 marks an unused entry, whose name stays empty.
            const std::uint32_t bytes = at32(entry + 0x40) & 0xFFFF;
            if (std::uint8_t(all[entry + 0x42]) != 0)
                for (std::uint32_t c = 0; c + 2 < bytes && c < 64; c += 2)
                    n.push_back(char16_t(at32(entry + c) & 0xFFFF));
            map.names.push_back(n);
            // For a stream below the mini stream cutoff this is a mini sector number, not an index
            // into the FAT.
            map.starts.push_back(at32(entry + 0x74));
        }
    }
    return map;
}

std::vector<std::u16string> directoryNames(const std::string& path) { return sectorMap(path).names; }

// Reads every stream of args[0] until args[1] exists; exit 0 when every
// read stream was whole, 2 when one was torn, 3 when nothing was read.
CELVANE_CHILD_JOB(CfbReader)
{
    // Counted so that a run in which the reader never saw a stream ends with 3 and does not pass
    // as a success.
    int reads = 0;
    while (::access(args.at(1).c_str(), F_OK) != 0) {
        auto file = CompoundFile::openRead(args.at(0));
        // A failed open is simply tried again, and a stream that reads as absent is passed over
        // below. Only bytes that were returned and are not whole count as torn.
        if (!file)
            continue;
        for (const auto& n : file->streamNames()) {
            if (auto bytes = file->readStream(n)) {
                if (!isWhole(*bytes))
                    return 2;
                ++reads;
            }
        }
    }
    return reads > 0 ? 0 : 3;
}

// Replaces every stream of args[0] and adds as many, and is killed part
// way through writing the directory of that commit.
CELVANE_CHILD_JOB(CfbKilledMidCommit)
{
    // The file must already hold the parent's forty streams S0 to S39. Of the eighty written here
    // the first forty replace those and the rest are new, all with seeds from 1000 up, so old and
    // new contents can be told apart.
    auto file = CompoundFile::openWrite(args.at(0), false, 1000);
    if (!file || !file->lockForWrite(1000))
        return 2;
    for (int i = 0; i < 80; ++i)
        if (!file->writeStream(name(i), selfChecking(300 + std::size_t(i) * 97, unsigned(1000 + i))))
            return 3;
    // Set only now, just before unlock commits, so that the kill falls within this commit. Eighty
    // streams and the root make 81 entries, or 21 directory sectors of four, so the first call of
    // the hook finds most of the directory unwritten.
    Kestrova::OS::testHooks::afterDirectorySector = [] { ::raise(SIGKILL); };
    file->unlock();
    // Reached only if the hook did not kill the process, which the parent then sees as a wrong
    // exit status.
    return 4;
}

} // namespace

// A writer killed while it commits leaves the file as it was before: no
// stream torn, nothing set aside by the next writer.
TEST(CompoundFile, AWriterKilledMidCommitLeavesTheOldFile)
{
    QTemporaryDir dir;
    const std::string path = temp(dir, "store.dat");
    std::map<std::u16string, Bytes> before;
    {
        auto file = CompoundFile::openWrite(path, true, 1000);
        ASSERT_TRUE(file && file->lockForWrite(1000));
        for (int i = 0; i < 40; ++i) {
            before[name(i)] = selfChecking(200 + std::size_t(i) * 131, unsigned(i));
            ASSERT_TRUE(file->writeStream(name(i), before[name(i)]));
        }
        ASSERT_TRUE(file->unlock());
    }
    // Confirms the starting state first, so that a difference after the kill can only come from
    // the killed writer.
    ASSERT_EQ(readAll(path), before);
    // The child must have died of the signal (128 + 9 = 137). Its own codes 2, 3 and 4 mean that
    // it failed before the kill or outlived the commit, and the rest of the test would then prove
    // nothing.
    EXPECT_EQ(ChildJob::run("CfbKilledMidCommit", {path}), 128 + SIGKILL);
    const auto after = readAll(path);
    EXPECT_TRUE(after == before) << after.size() << " streams read back whole of " << before.size();
    // The next writer must accept the file as it stands: a writer that took it for broken would
    // start with no streams and leave a ".bad" file.
    auto file = CompoundFile::openWrite(path, false, 1000);
    ASSERT_TRUE(file && file->lockForWrite(1000));
    EXPECT_EQ(file->streamNames().size(), before.size());
    EXPECT_TRUE(file->unlock());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path + ".bad"))) << "nothing was set aside";
}

TEST(CompoundFile, NamesAndOrder)
{
    // A directory entry has 64 bytes for the name, which is 32 UTF-16 units with the terminator,
    // so 31 characters is the longest name and 32 is refused.
    EXPECT_TRUE(CompoundFile::isValidName(std::u16string(31, u'a')));
    for (const std::u16string& bad : {std::u16string(32, u'a'), std::u16string(), std::u16string(u"a/b"),
                                      std::u16string(u"a\\b"), std::u16string(u"a:b"), std::u16string(u"a!b")})
        EXPECT_FALSE(CompoundFile::isValidName(bad));
    // Length first, then upper case.
    EXPECT_LT(CompoundFile::compareNames(u"Z", u"aa"), 0);
    EXPECT_EQ(CompoundFile::compareNames(u"abc", u"ABC"), 0);
    // Folding decides this one: C sorts before D, while the unfolded 'c' (0x63) would come after
    // 'D' (0x44).
    EXPECT_LT(CompoundFile::compareNames(u"abc", u"abD"), 0);
}

TEST(CompoundFile, StoreDestroyRecreateCyclesReadBackExactly)
{
    QTemporaryDir dir;
    const std::string path = temp(dir, "96dpi.dat");
    std::map<std::u16string, Bytes> model;
    std::mt19937 random(7);
    {
        auto file = CompoundFile::openWrite(path, true, 1000);
        ASSERT_TRUE(file);
        for (int cycle = 0; cycle < 60; ++cycle) {
            ASSERT_TRUE(file->lockForWrite(1000));
            for (int k = 0; k < 12; ++k) {
                const auto n = name(int(random() % 40));
                // Sizes across the mini stream cutoff, empty ones too.
                const std::size_t sizes[] = {0, 8, 63, 64, 65, 700, 4095, 4096, 4097, 20000};
                if (random() % 4 == 0) {
                    // erase returns 1 only for a name the model holds, so destroyStream must
                    // report true for a stream that was there and false for one that was not.
                    EXPECT_EQ(file->destroyStream(n), model.erase(n) == 1);
                } else {
                    // The sizes also straddle the 64-byte mini sector: 64 bytes fill one and 65
                    // need two. 4096 is the first size kept in ordinary sectors.
                    const Bytes b = pattern(sizes[random() % 10], unsigned(random()));
                    ASSERT_TRUE(file->writeStream(n, b));
                    model[n] = b;
                }
            }
            ASSERT_TRUE(file->unlock());
            // Read through a separate open while the writer stays open, so each cycle checks what
            // unlock put on disk.
            ASSERT_EQ(readAll(path), model) << "cycle " << cycle;
        }
    }
    expectOlefileReads(path, model);
}

// A new stream takes the directory's first unused entry, in whichever
// session and after whichever destroys, so that the same changes give the
// same directory.
TEST(CompoundFile, ANewStreamTakesTheFirstUnusedEntry)
{
    QTemporaryDir dir;
    const std::string path = temp(dir, "slots.dat");
    // Mirrors the directory slot by slot: the index is the entry's number and an empty string is
    // an unused entry.
    std::vector<std::u16string> model(4); // one sector: the root and three unused
    model[0] = u"Root Entry";
    std::mt19937 random(11);
    for (int session = 0; session < 12; ++session) {
        // Every few sessions from a new open, as a new program would.
        auto file = CompoundFile::openWrite(path, true, 1000);
        ASSERT_TRUE(file);
        for (int cycle = 0; cycle < 3; ++cycle) {
            ASSERT_TRUE(file->lockForWrite(1000));
            for (int k = 0; k < 16; ++k) {
                const auto n = name(int(random() % 30));
                const auto slot = std::find(model.begin(), model.end(), n);
                // Destroys in bursts, so that several entries stand unused
                // between used ones.
                if (random() % 3 == 0) {
                    ASSERT_EQ(file->destroyStream(n), slot != model.end());
                    if (slot != model.end())
                        slot->clear();
                    continue;
                }
                ASSERT_TRUE(file->writeStream(n, pattern(8, unsigned(k))));
                // Replacing a stream keeps its entry, so the model changes only for a new name.
                if (slot != model.end())
                    continue;
                // The search starts after the root entry, which is always the first.
                auto free = std::find(model.begin() + 1, model.end(), std::u16string());
                if (free == model.end()) {
                    // A full directory grows by one sector of four entries, and the new stream
                    // takes the first of them: with entries 0 to 3 in use it gets entry 4. The
                    // iterator is taken again because resize may move the vector.
                    model.resize(model.size() + 4);
                    free = model.end() - 4;
                }
                *free = n;
            }
            ASSERT_TRUE(file->unlock());
            // The model never shrinks, so this also requires that sectors of the directory left
            // empty by destroys stay in place.
            ASSERT_EQ(directoryNames(path), model) << "session " << session << ", cycle " << cycle;
        }
    }
}

// A free sector is found where a new open would find it: the same changes
// through one writer kept open and through a new open for each lock give
// the same FAT and streams in the same sectors, with sectors freed by
// replaced and destroyed streams, mini ones too, taken again in later
// locks.
TEST(CompoundFile, AWriterKeptOpenTakesTheSectorsANewOpenWould)
{
    QTemporaryDir dir;
    const std::string kept = temp(dir, "kept.dat"), fresh = temp(dir, "fresh.dat");
    // This writer lives through all forty cycles and carries its knowledge of free sectors from
    // lock to lock, while freshFile must learn it from the file each time.
    auto keptFile = CompoundFile::openWrite(kept, true, 1000);
    ASSERT_TRUE(keptFile);
    std::mt19937 random(23);
    // Up to 700 bytes go to the mini stream; 4097, 9000 and 30000 bytes take 9, 18 and 59 sectors,
    // so freed runs differ in length from later requests.
    const std::size_t sizes[] = {0, 40, 64, 700, 4097, 9000, 30000};
    for (int cycle = 0; cycle < 40; ++cycle) {
        auto freshFile = CompoundFile::openWrite(fresh, true, 1000);
        ASSERT_TRUE(freshFile);
        ASSERT_TRUE(keptFile->lockForWrite(1000));
        ASSERT_TRUE(freshFile->lockForWrite(1000));
        for (int k = 0; k < 6; ++k) {
            const auto n = name(int(random() % 12));
            if (random() % 3 == 0) {
                EXPECT_EQ(keptFile->destroyStream(n), freshFile->destroyStream(n));
                continue;
            }
            // Drawn once and given to both writers, since the comparison holds only if both make
            // exactly the same changes in the same order.
            const Bytes b = pattern(sizes[random() % 7], unsigned(random()));
            ASSERT_TRUE(keptFile->writeStream(n, b));
            ASSERT_TRUE(freshFile->writeStream(n, b));
        }
        ASSERT_TRUE(keptFile->unlock());
        ASSERT_TRUE(freshFile->unlock());
        const SectorMap a = sectorMap(kept), b = sectorMap(fresh);
        ASSERT_EQ(a.fat, b.fat) << "cycle " << cycle;
        ASSERT_EQ(a.names, b.names) << "cycle " << cycle;
        // Needed beside the FAT: a mini stream placed in other mini sectors would leave the FAT as
        // it is and show only in its start.
        ASSERT_EQ(a.starts, b.starts) << "cycle " << cycle;
    }
}

TEST(CompoundFile, ManyStreamsAndALargeOneStayReadable)
{
    QTemporaryDir dir;
    const std::string path = temp(dir, "many.dat");
    std::map<std::u16string, Bytes> model;
    {
        auto file = CompoundFile::openWrite(path, true, 1000);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->lockForWrite(1000));
        // Names arriving in order would chain the tree without rebalancing;
        // the independent reader walks it recursively.
        for (int i = 0; i < 3000; ++i) {
            const Bytes b = pattern(8, unsigned(i));
            ASSERT_TRUE(file->writeStream(name(i), b));
            model[name(i)] = b;
        }
        // Past 109 FAT sectors: the DIFAT continues in its own sectors.
        const Bytes big = pattern(8u << 20, 1);
        // 8 MiB take 16384 sectors, and at 128 entries per FAT sector that alone needs 128 FAT
        // sectors, more than the 109 the header can name.
        ASSERT_TRUE(file->writeStream(u"big", big));
        model[u"big"] = big;
        ASSERT_TRUE(file->unlock());
    }
    EXPECT_EQ(readAll(path), model);
    expectOlefileReads(path, model);
    // Destroying every other one keeps the tree whole.
    {
        // A new open has to find the FAT sectors beyond the header's list again before it can
        // change anything.
        auto file = CompoundFile::openWrite(path, true, 1000);
        ASSERT_TRUE(file && file->lockForWrite(1000));
        for (int i = 0; i < 3000; i += 2) {
            ASSERT_TRUE(file->destroyStream(name(i)));
            model.erase(name(i));
        }
        ASSERT_TRUE(file->unlock());
    }
    EXPECT_EQ(readAll(path), model);
    expectOlefileReads(path, model);
}

TEST(CompoundFile, NamesCompareIgnoringCase)
{
    QTemporaryDir dir;
    const std::string path = temp(dir, "case.dat");
    auto file = CompoundFile::openWrite(path, true, 1000);
    ASSERT_TRUE(file && file->lockForWrite(1000));
    ASSERT_TRUE(file->writeStream(u"LiAc1.png", pattern(8, 1)));
    // The same name in other case replaces the first stream, so one stream is left and it holds
    // the second content.
    ASSERT_TRUE(file->writeStream(u"LIAC1.PNG", pattern(8, 2)));
    // A refused name must not spoil the lock: the unlock below still commits the earlier writes.
    EXPECT_FALSE(file->writeStream(std::u16string(32, u'a'), pattern(8, 2)));
    ASSERT_TRUE(file->unlock());
    EXPECT_EQ(file->streamNames().size(), 1u);
    EXPECT_EQ(*file->readStream(u"liac1.png"), pattern(8, 2));
}

TEST(CompoundFile, BrokenFilesReadAsAbsentAndAreMadeAnew)
{
    QTemporaryDir dir;
    const std::string good = temp(dir, "good.dat");
    {
        auto file = CompoundFile::openWrite(good, true, 1000);
        ASSERT_TRUE(file && file->lockForWrite(1000));
        ASSERT_TRUE(file->writeStream(u"small", pattern(100, 1)));
        // The two streams are stored differently: 100 bytes lie in the mini stream, 5000 take ten
        // ordinary sectors of their own. Damage to the chain of one can thus leave the other
        // readable.
        ASSERT_TRUE(file->writeStream(u"large", pattern(5000, 2)));
        ASSERT_TRUE(file->unlock());
    }
    QFile f(QString::fromStdString(good));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // Each case starts from the good file's bytes and gets a file of its own, so the damage does
    // not add up.
    const auto patched = [&](const char* name, auto&& change) {
        QByteArray b = bytes;
        change(b);
        const std::string path = temp(dir, name);
        QFile out(QString::fromStdString(path));
        out.open(QIODevice::WriteOnly);
        out.write(b);
        return path;
    };
    const auto put32 = [](QByteArray& b, int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (8 * i));
    };
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> change;
        // Tells damage that makes openRead fail from damage that only costs the large stream.
        bool opens; // the file still parses; its broken stream reads absent
    };
    // In order: a cut at 700 bytes leaves the header and 188 bytes of sector 0; the signature is
    // spoilt; the FAT sector count at 0x2C is huge; the first FAT sector named at 0x4C lies far
    // past the end; sector 1 is linked to itself in the FAT; the last sector is missing.
    const Case cases[] = {
        {"truncated.dat", [](QByteArray& b) { b.truncate(700); }, false},
        {"header.dat", [](QByteArray& b) { b[0] = 'X'; }, false},
        {"fatcount.dat", [&](QByteArray& b) { put32(b, 0x2C, 0x7FFFFFFF); }, false},
        {"fatsector.dat", [&](QByteArray& b) { put32(b, 0x4C, 0x00FFFFFF); }, false},
        {"dirloop.dat", [&](QByteArray& b) { put32(b, 512 + 4 * 1, 1); }, false},
        {"cut.dat", [&](QByteArray& b) { b.truncate(b.size() - 512); }, true},
    };
    for (const Case& c : cases) {
        const std::string path = patched(c.name, c.change);
        auto file = CompoundFile::openRead(path);
        EXPECT_EQ(file != nullptr, c.opens) << c.name;
        if (file) {
            // A stream with a missing sector must read as absent, not come back shortened or
            // padded.
            EXPECT_FALSE(file->readStream(u"large")) << c.name;
        }
    }
    // The FAT is sector 0 (file offset 512); the large stream's sectors
    // follow each other there: each linked to itself makes a loop.
    QByteArray looped = bytes;
    const int fatAt = 512;
    for (int i = 0; i < 128; ++i) {
        // Puts the little-endian entry together by hand. The top byte is widened to unsigned
        // before the shift, since a value of 0x80 or more shifted by 24 does not fit a signed int.
        const std::uint32_t v = std::uint8_t(looped[fatAt + 4 * i]) | std::uint8_t(looped[fatAt + 4 * i + 1]) << 8 |
                                std::uint8_t(looped[fatAt + 4 * i + 2]) << 16 |
                                std::uint32_t(std::uint8_t(looped[fatAt + 4 * i + 3])) << 24;
        // Changes only links to the directly following sector: entry 5 holding 6 becomes 5.
        // Markers from 0xFFFFFFFA up are left alone, and so are the first four entries, so that
        // the file still opens.
        if (v < 0xFFFFFFFA && v == std::uint32_t(i + 1) && i >= 4)
            put32(looped, fatAt + 4 * i, std::uint32_t(i)); // a sector linked to itself
    }
    const std::string loopPath = patched("loop.dat", [&](QByteArray& b) { b = looped; });
    {
        auto file = CompoundFile::openRead(loopPath);
        ASSERT_TRUE(file);
        // The read must end and report the stream absent, although its first sector is valid and
        // the chain never reaches an end marker.
        EXPECT_FALSE(file->readStream(u"large"));
        EXPECT_EQ(*file->readStream(u"small"), pattern(100, 1));
    }

    // A writer sets a broken file aside and starts anew.
    const std::string broken = patched("broken.dat", [](QByteArray& b) { b[0] = 'X'; });
    auto file = CompoundFile::openWrite(broken, true, 1000);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->streamNames().empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(broken + ".bad")));
    // The order matters, and && keeps it: the write needs the lock, and only unlock puts the
    // stream on disk.
    ASSERT_TRUE(file->lockForWrite(1000) && file->writeStream(u"x", pattern(8, 1)) && file->unlock());
    EXPECT_EQ(readAll(broken).size(), 1u);
}

// A broken file set aside stays within the writer's folder bound and never
// replaces an earlier one: its folder swapped for a link to a folder
// outside after the open moves nothing there, and a ".bad" already beside
// it keeps its bytes.
TEST(CompoundFile, ABrokenFileIsSetAsideWithinItsBoundOnly)
{
    const auto write = [](const QString& path, const QByteArray& bytes) {
        // ReadWrite creates a missing file but does not truncate an existing one, so writing "X"
        // later overwrites the first byte alone and leaves the rest of the compound file.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(bytes);
    };
    const auto read = [](const QString& path) {
        QFile f(path);
        // A missing file gives a text of its own, so it cannot be mistaken for an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "the folder swapped for a link" : "an earlier broken file beside it");
        QTemporaryDir dir;
        const QString cut = dir.filePath(QStringLiteral("cut")), store = cut + QStringLiteral("/store");
        const QString outside = dir.filePath(QStringLiteral("outside"));
        ASSERT_TRUE(QDir().mkpath(store) && QDir().mkpath(outside));
        const std::string path = (store + QStringLiteral("/t.dat")).toStdString();
        // The bound is the folder "cut", one level above the file's own folder, so "store" can be
        // swapped while the bound itself stays in place.
        auto file = CompoundFile::openWrite(path, true, 1000, nullptr, Kestrova::OS::Bound::held(cut.toStdString()));
        ASSERT_TRUE(file && file->lockForWrite(1000) && file->writeStream(u"x", pattern(8, 1)) && file->unlock());
        QString folder = store;
        if (linked) {
            folder = outside + QStringLiteral("/store");
            // The real folder moves out of the bound and a link takes its name. The writer's path
            // still leads to the same file, but now through a folder outside.
            ASSERT_TRUE(QDir().rename(store, folder));
            ASSERT_TRUE(QFile::link(folder, store));
        } else {
            write(store + QStringLiteral("/t.dat.bad"), "an earlier broken file");
        }
        // Another writer's broken commit: the header's signature is gone.
        write(folder + QStringLiteral("/t.dat"), "X");
        // Taken after the damage, as the exact bytes that must stay in place in one case and turn
        // up in the set-aside file in the other.
        const QByteArray broken = read(folder + QStringLiteral("/t.dat"));
        if (linked) {
            // The writer was opened on a good file, so it meets the damage only when it takes the
            // lock; here it must refuse instead of setting the file aside.
            EXPECT_FALSE(file->lockForWrite(1000));
            EXPECT_EQ(read(folder + QStringLiteral("/t.dat")), broken);
            // Hidden entries are listed too, so a ".bad" or a temporary file left in the outside
            // folder would show.
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("t.dat")});
        } else {
            ASSERT_TRUE(file->lockForWrite(1000));
            EXPECT_TRUE(file->streamNames().empty());
            EXPECT_TRUE(file->unlock());
            EXPECT_EQ(read(store + QStringLiteral("/t.dat.bad")), QByteArray("an earlier broken file"));
            // With ".bad" taken, the broken bytes go to the next name, ".bad.1".
            EXPECT_EQ(read(store + QStringLiteral("/t.dat.bad.1")), broken);
        }
    }
}

TEST(CompoundFile, AnotherProcessesLockTimesTheWriterOut)
{
    QTemporaryDir dir;
    const std::string path = temp(dir, "locked.dat");
    auto file = CompoundFile::openWrite(path, true, 1000);
    ASSERT_TRUE(file);
    {
        // The lock is held for this inner block only; the successful lockForWrite after it depends
        // on its release there.
        HeldLock lock(path);
        ASSERT_TRUE(lock.held());
        const auto before = std::chrono::steady_clock::now();
        EXPECT_FALSE(file->lockForWrite(100));
        // The writer has to wait out its full timeout and not give up at the first refusal.
        EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
        // Without the lock a write must fail, even on a writer that is open.
        EXPECT_FALSE(file->writeStream(u"x", pattern(8, 1)));
    }
    EXPECT_TRUE(file->lockForWrite(100));
    EXPECT_TRUE(file->unlock());
}

TEST(CompoundFile, AReaderInAnotherProcessSeesWholeOrAbsentStreams)
{
    QTemporaryDir dir;
    const std::string path = temp(dir, "shared.dat");
    const std::string stop = temp(dir, "stop");
    auto file = CompoundFile::openWrite(path, true, 1000);
    ASSERT_TRUE(file);
    // Started before the first commit, so the reader may find no streams at first, which it
    // tolerates.
    const pid_t reader = ChildJob::start("CfbReader", {path, stop});
    ASSERT_GT(reader, 0);
    std::mt19937 random(3);
    // None is below 8, the least selfChecking can take. They lie on both sides of the 4096-byte
    // cutoff, so both kinds of storage are read while they change.
    const std::size_t sizes[] = {8, 300, 2000, 4100, 9000};
    for (int store = 0; store < 1000; ++store) {
        ASSERT_TRUE(file->lockForWrite(3000));
        for (int k = 0; k < 6; ++k) {
            const auto n = name(int(random() % 30));
            if (random() % 5 == 0)
                file->destroyStream(n);
            else
                ASSERT_TRUE(file->writeStream(n, selfChecking(sizes[random() % 5], unsigned(random()))));
        }
        ASSERT_TRUE(file->unlock());
    }
    // Only the file's existence counts: the reader looks for it before each pass and ends once it
    // is there. It has to come after the last commit, so that the reader runs alongside all of
    // them.
    QFile(QString::fromStdString(stop)).open(QIODevice::WriteOnly);
    // Zero needs at least one stream read and none torn; 2 would mean a torn stream and 3 that
    // nothing was read.
    EXPECT_EQ(ChildJob::wait(reader), 0);
}
