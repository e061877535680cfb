// Every reader of the platform layer against files from a hostile folder:
// special files in a file's place, links, cut files, files that declare far
// more than they hold, and files made to cost time or memory. Each gives its
// documented error at once and leaves every other file as it was. The
// inputs are made here, a few lines each; none is stored.
#include "common/error/error.h"
#include "common/file/atomic_file.h"
#include "common/property/ini_document.h"
#include "common/property/main.h"
#include "common/property/profile_lock.h"
#include "common/property/settings_store_ini.h"
#include "common/wic/wic.h"
#include "os/image/bitmap_source.h"
#include "os/image/codec_error.h"
#include "os/image/image_writer.h"
#include "support/crafted_png.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kestrova;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const void* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
}

void writeText(const std::string& path, const std::string& text) { writeBytes(path, text.data(), text.size()); }

// ---------------------------------------------------------------- PNG bytes

// An 8-bit RGB PNG of the declared size whose image data is zlib of the
// given bytes followed by extraZeros zero bytes, deflated as a stream.
Bytes pngWithData(std::uint32_t width, std::uint32_t height, const Bytes& rows, std::uint64_t extraZeros)
{
    return CraftedPng::png(
        {width, height}, 9, [&](const auto& feed) { feed(rows); }, extraZeros);
}

// ---------------------------------------------------------------- JPEG bytes

QByteArray jpegOf(int width, int height, bool progressive)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        std::memset(image.scanLine(y), (y * 7) & 0xFF, std::size_t(width));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The last scan (from its SOS marker to EOI) repeated until the file has
// scans scans in all: a file that costs a pass over the image per scan.
QByteArray withScans(const QByteArray& jpeg, int scans)
{
    const int have = jpeg.count("\xFF\xDA");
    const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    QByteArray out = jpeg.left(end);
    const QByteArray scan = jpeg.mid(last, end - last);
    for (int i = have; i < scans; ++i)
        out += scan;
    return out + "\xFF\xD9";
}

std::string imageRefusal(const std::string& path)
{
    try {
        WIC::Data data;
        WIC::GetFileInfo(data, fos::wpath_class(std::filesystem::path(path)));
        return "";
    } catch (const ImageFileError& e) {
        return e.reason().toStdString();
    }
}

std::string memoryRefusal(const Bytes& file)
{
    try {
        auto source = OS::Image::openBitmapSource(OS::Image::memoryStream(file.data(), file.size(), "f"), 0, {});
        for (std::uint32_t y = 0; y < source->height(); ++y)
            source->row(y);
        return "";
    } catch (const OS::Image::CodecError& e) {
        return e.reason();
    }
}

} // namespace

// Special files and links in the place of each reader's file.
TEST(HostileReaders, EveryReaderRefusesSpecialFilesAtOnceAndChangesNothing)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string victim = folder + "/victim.txt";
    writeText(victim, "keep");

    struct Kind {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* imageReason;
    };
    const Kind kinds[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is a FIFO, not a regular file"},
        {"folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }, "is a folder, not a file"},
        {"device", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "is a device, not a regular file"},
        {"dangling link", [&](const std::string& p) { ASSERT_EQ(::symlink((folder + "/none").c_str(), p.c_str()), 0); },
         nullptr},
    };
    int n = 0;
    for (const Kind& k : kinds) {
        const std::string base = folder + "/" + std::to_string(n++);
        // Images.
        k.make(base + ".png");
        const std::string image = imageRefusal(base + ".png");
        if (k.imageReason) {
            EXPECT_EQ(image, k.imageReason) << k.name;
        } else {
            EXPECT_NE(image.find("cannot open"), std::string::npos) << k.name << ": " << image;
        }
        // Settings, read: a file that cannot be read is ReadError (a
        // dangling link is a missing file: defaults).
        k.make(base + ".ini");
        if (k.imageReason) {
            EXPECT_THROW(Property::SettingsStoreINI(fos::wpath_class(std::filesystem::path(base + ".ini")),
                                                    Property::SettingsStoreINI::Read, QString()),
                         Property::ReadError)
                << k.name;
        }
        // Settings, saved: always the contract's WriteError.
        EXPECT_THROW(Property::theProp.save(fos::wpath_class(std::filesystem::path(base + ".ini"))), File::WriteError)
            << k.name;
        // The profile lock.
        k.make(base + ".lock");
        Property::ProfileLock lock;
        EXPECT_FALSE(lock.tryLock(base + ".lock")) << k.name;
        EXPECT_NE(lock.errorText().find(base + ".lock"), std::string::npos) << lock.errorText();
    }
    // A link planted as the lock file leads nowhere.
    ASSERT_EQ(::symlink(victim.c_str(), (folder + "/planted.lock").c_str()), 0);
    Property::ProfileLock lock;
    EXPECT_FALSE(lock.tryLock(folder + "/planted.lock"));
    EXPECT_EQ(readText(victim), "keep");
}

TEST(HostileReaders, SavingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::filesystem::create_directory(folder + "/real");
    writeText(folder + "/real/settings.ini", "[S]\r\nk=old\r\n");
    ::chmod((folder + "/real/settings.ini").c_str(), 0604);
    ASSERT_EQ(::symlink("real/settings.ini", (folder + "/settings.ini").c_str()), 0);
    {
        Property::SettingsStoreINI store(fos::wpath_class(std::filesystem::path(folder + "/settings.ini")),
                                         Property::SettingsStoreINI::Write, QString(),
                                         Kestrova::File::Bound::usersOwnFile());
        store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new"));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/settings.ini"));
    EXPECT_EQ(readText(folder + "/real/settings.ini"), "[S]\r\nk=new\r\n");
    struct stat st {};
    ::stat((folder + "/real/settings.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0604));
    // The same for an image.
    ASSERT_EQ(::symlink("real/picture.png", (folder + "/picture.png").c_str()), 0);
    writeText(folder + "/real/picture.png", "old");
    const std::uint8_t pixel[4] = {1, 2, 3, 255};
    WIC::BitmapData page;
    page.buffer = pixel;
    page.stride = 4;
    page.size = 4;
    WIC::EncodeBitmapToFile(fos::wpath_class(std::filesystem::path(folder + "/picture.png")), 1, 1, {page},
                            GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormatDontCare, nullptr, false,
                            File::Bound::usersOwnFile());
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/picture.png"));
    EXPECT_EQ(imageRefusal(folder + "/real/picture.png"), "");
    // A dangling link is an error that names the path.
    ASSERT_EQ(::symlink("real/none.ini", (folder + "/dangling.ini").c_str()), 0);
    try {
        File::writeFileAtomically(folder + "/dangling.ini", "x", 1, File::Bound::usersOwnFile());
        ADD_FAILURE() << "written through a dangling link";
    } catch (const File::WriteError& e) {
        EXPECT_NE(std::string(e.what()).find(folder + "/dangling.ini"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/real/none.ini"));
}

// Files made to cost time or memory, at sizes that run in well under a
// second now; each is refused before the work it asks for.
TEST(HostileReaders, ImagesThatAskForMoreWorkThanTheyCanNeedAreRefusedEarly)
{
    // A 1 x 1 PNG whose image data inflates to 256 MiB of zeros after its row.
    const Bytes zeros = pngWithData(1, 1, {0, 10, 20, 30}, std::uint64_t(256) << 20);
    EXPECT_EQ(memoryRefusal(zeros), "invalid PNG file (far more image data than the image needs)");
    // The same file without the zeros reads.
    EXPECT_EQ(memoryRefusal(pngWithData(1, 1, {0, 10, 20, 30}, 0)), "");
    // A small PNG that declares 32768 x 32768 cannot hold that image.
    EXPECT_EQ(memoryRefusal(pngWithData(32768, 32768, {0, 1, 2, 3}, 0)),
              "truncated (too little image data for the declared size)");

    // A progressive JPEG whose scans cost a pass each over its blocks: far
    // more than the image can need is refused when the file is opened,
    // before decoding; the cap on scans holds for any size.
    const QByteArray progressive = jpegOf(4096, 4096, true);
    ASSERT_GT(progressive.count("\xFF\xDA"), 1) << "Qt wrote a baseline file";
    for (const auto& [scans, refused] : {std::pair{20, false}, std::pair{120, true}}) {
        const QByteArray file = withScans(progressive, scans);
        try {
            auto s = OS::Image::openBitmapSource(
                OS::Image::memoryStream(file.constData(), std::size_t(file.size()), "f"), 0, {});
            EXPECT_FALSE(refused) << scans << " scans were accepted";
            EXPECT_EQ(s->decoderBytes(), std::uint64_t(513) * 513 * 128) << "the coefficient buffer is counted";
        } catch (const OS::Image::CodecError& e) {
            EXPECT_TRUE(refused) << e.what();
            EXPECT_EQ(e.reason().rfind("too many scans", 0), 0u) << e.what();
        }
    }
    const QByteArray small = withScans(jpegOf(16, 16, true), 300);
    try {
        OS::Image::openBitmapSource(OS::Image::memoryStream(small.constData(), std::size_t(small.size()), "f"), 0, {});
        ADD_FAILURE() << "300 scans were accepted";
    } catch (const OS::Image::CodecError& e) {
        EXPECT_EQ(e.reason().rfind("too many scans", 0), 0u) << e.what();
    }

    // A JPEG with thousands of comments keeps the first one only.
    const QByteArray baseline = jpegOf(64, 64, false);
    QByteArray commented = baseline.left(2);
    for (int i = 0; i < 2000; ++i) {
        const QByteArray text = (i == 0 ? QByteArray("first") : QByteArray(4000, 'c'));
        commented += "\xFF\xFE";
        commented += char((text.size() + 2) >> 8);
        commented += char((text.size() + 2) & 0xFF);
        commented += text;
    }
    commented += baseline.mid(2);
    auto withComments = OS::Image::openBitmapSource(
        OS::Image::memoryStream(commented.constData(), std::size_t(commented.size()), "f"), 0, {});
    EXPECT_EQ(withComments->comment(), u"first");
    EXPECT_EQ(withComments->decoderBytes(), 0u);
}

TEST(HostileReaders, SettingsOfBrokenHeadersCostNoMoreThanTheirText)
{
    // One section for a run of broken headers, and their keys kept: the
    // file reads back the same.
    const QByteArray text = QByteArray("[a\n[b]x\n").repeated(1000) + "k=v\n[S]\nn=1\n";
    const Property::IniDocument doc = Property::IniDocument::fromBytes(text);
    ASSERT_EQ(doc.sectionCount(), 2u);
    EXPECT_TRUE(doc.isBrokenHeader(0));
    EXPECT_EQ(doc.entryCount(0), 1u);
    EXPECT_EQ(doc.value(QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("1"));
    const Property::IniDocument back = Property::IniDocument::fromBytes(doc.toBytes());
    EXPECT_EQ(back.toBytes(), doc.toBytes());
    // A broken header after a section that is opened again is written
    // beside the broken header before it (found by fuzzing).
    const Property::IniDocument reopened = Property::IniDocument::fromBytes("[S]\n[S]x=1\n[S]\nk=1\n[b\nj=2\n");
    const Property::IniDocument reread = Property::IniDocument::fromBytes(reopened.toBytes());
    ASSERT_EQ(reread.sectionCount(), reopened.sectionCount());
    for (std::size_t i = 0; i < reread.sectionCount(); ++i)
        EXPECT_EQ(reread.sectionName(i), reopened.sectionName(i));
}

TEST(HostileReaders, SettingsDocumentKeepsKeysInTheirSectionsThroughEdits)
{
    using Property::IniDocument;
    // A section opened again collects its keys in file order; the first of
    // two keys that differ in case holds.
    IniDocument doc = IniDocument::fromBytes("k0=top\n[a]\nx=1\n[b]\ny=2\n[A]\nz=\"q\\tv\"\nX=9\n[broken\nw=1\n");
    EXPECT_EQ(doc.skippedLineCount(), 1u);
    EXPECT_EQ(doc.toBytes(),
              QByteArray("k0=top\r\n\r\n[a]\r\nx=1\r\nz=\"q\\tv\"\r\n\r\n[b]\r\ny=2\r\n\r\n[broken\r\nw=1\r\n"));
    EXPECT_EQ(doc.value(QStringLiteral("a"), QStringLiteral("Z")), QStringLiteral("q\tv"));
    EXPECT_EQ(doc.value(QString(), QStringLiteral("k0")), QStringLiteral("top"));
    // A new key in an early section, a removed section and many rewrites of
    // one value leave every other key where it was.
    doc.setValue(QStringLiteral("a"), QStringLiteral("new"), QStringLiteral("n"));
    for (int i = 0; i < 20000; ++i)
        doc.setValue(QStringLiteral("b"), QStringLiteral("y"), QString(i % 50 + 1, QChar(u'a' + i % 26)));
    EXPECT_EQ(doc.value(QStringLiteral("b"), QStringLiteral("y")), QString(19999 % 50 + 1, QChar(u'a' + 19999 % 26)));
    EXPECT_TRUE(doc.removeSection(QStringLiteral("A")));
    EXPECT_FALSE(doc.hasSection(QStringLiteral("a")));
    EXPECT_EQ(doc.keyCount(QStringLiteral("b")), 1u);
    doc.setValue(QStringLiteral("c"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(doc.removeValue(QString(), QStringLiteral("K0")));
    EXPECT_EQ(doc.toBytes(), QByteArray("\r\n[b]\r\ny=") + QByteArray(19999 % 50 + 1, char('a' + 19999 % 26)) +
                                 "\r\n\r\n[broken\r\nw=1\r\n\r\n[c]\r\nk=v\r\n");
}

// A write that fails names the file once: "x.png: cannot write (...)".
TEST(HostileReaders, WriteErrorsNameTheFileOnce)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("x")).toStdString();
    writeText(path, "");
    const std::uint8_t pixels[64 * 4] = {};
    OS::Image::EncodePage page;
    page.rows = pixels;
    page.stride = 64 * 4;
    page.byteSize = sizeof pixels;
    for (const auto format : {OS::Image::FileFormat::Png, OS::Image::FileFormat::Tiff}) {
        // A descriptor open for reading only: every write fails.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        OS::Image::ByteSink sink(fd, "x.img");
        try {
            OS::Image::encodeImage(format, sink, 64, 1, {page}, {});
            ADD_FAILURE() << "the write did not fail";
        } catch (const OS::Image::CodecError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("x.img: ", 0), 0u) << what;
            EXPECT_EQ(what.find("x.img", 1), std::string::npos) << "named twice: " << what;
        }
        ::close(fd);
    }
}
