/*
 * Holds the byte form that CArchive stores and loads, and how it fails on short, false or
 * misdirected input. The fixture runs a lambda over a storing archive and returns the bytes of the
 * file, or writes given bytes and runs a lambda over a loading archive. Both ways go through one
 * path in a temporary folder, so a test can store, compare the hex and load the same bytes again.
 * Archive exceptions are thrown as pointers; they pass out of the loading helper to the test,
 * which frees them with Delete.
 */
#include "afx/file/archive.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ArchiveTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("a.bin")); }

    // Truncating matters when a test loads several inputs in turn: the tail of a longer one would
    // otherwise stay behind a shorter one. The QFile closes as it goes out of scope, so the bytes
    // are in the file before a CFile opens it.
    void writeBytes(const QByteArray& bytes) const
    {
        QFile f(path());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    QByteArray readBytes() const
    {
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Takes any callable that accepts a CArchive&. A small bufferSize makes values straddle the
    // end of the archive's buffer.
    template <class Store>
    QByteArray stored(Store store, int bufferSize = 4096) const
    {
        CFile file(path(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        CArchive ar(&file, CArchive::store, bufferSize);
        store(ar);
        // The archive closes first because it still holds buffered bytes that must go through the
        // open file. Only after both closes does the file hold all that was stored.
        ar.Close();
        file.Close();
        return readBytes();
    }
    // An exception from load leaves through here. The archive is declared after the file and so is
    // destroyed before it, on a normal return as well as on a throw.
    template <class Load>
    void loaded(const QByteArray& bytes, Load load, int bufferSize = 4096) const
    {
        writeBytes(bytes);
        CFile file(path(), CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load, bufferSize);
        load(ar);
    }

    QTemporaryDir dir_;
};

// The stored length prefix of a string of n UTF-16 units.
QByteArray widePrefix(std::uint64_t n)
{
    // After the three mark bytes the length takes the shortest form that fits: 254 gives fe, 255
    // gives ff ff00, and 65534 gives ff ffff feff0000. 0xFFFE may not use the 16-bit form, since
    // ff followed by its bytes fe ff would read as the mark itself.
    QByteArray p = QByteArray::fromHex("fffeff");
    // Appends the low byte first, whatever the byte order of the machine.
    auto le = [&](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            p += char((v >> (8 * i)) & 0xFF);
    };
    if (n < 0xFF)
        le(n, 1);
    else if (n < 0xFFFE)
        (p += char(0xFF), le(n, 2));
    else
        (p += QByteArray::fromHex("ffffff"), le(n, 4));
    return p;
}

} // namespace

TEST_F(ArchiveTest, IntegersAndFloatsAreLittleEndian)
{
    // The casts choose the overload and with it the stored width; a plain literal would go by its
    // own type.
    const QByteArray bytes = stored([](CArchive& ar) {
        ar << std::uint16_t(1) << std::int32_t(-2) << std::uint8_t(0xAB) << std::int64_t(0x0102030405060708) << 1.5f
           << 2.25 << true;
    });
    // One line of hex for each value in turn: -2 is feffffff, 1.5f is 3fc00000 with its bytes
    // reversed, and a bool takes four bytes.
    EXPECT_EQ(bytes.toHex(), QByteArray("0100"
                                        "feffffff"
                                        "ab"
                                        "0807060504030201"
                                        "0000c03f"
                                        "0000000000000240"
                                        "01000000"));
    loaded(bytes, [](CArchive& ar) {
        std::uint16_t w;
        std::int32_t i;
        std::uint8_t b;
        std::int64_t q;
        float f;
        double d;
        bool flag;
        // The stream carries no type marks, so values must be read in the order and widths they
        // were stored in; one wrong width would shift all that follow.
        ar >> w >> i >> b >> q >> f >> d >> flag;
        EXPECT_EQ(w, 1);
        EXPECT_EQ(i, -2);
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(q, 0x0102030405060708);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, 2.25);
        EXPECT_TRUE(flag);
        EXPECT_TRUE(ar.IsLoading());
        EXPECT_FALSE(ar.IsStoring());
    });
}

TEST_F(ArchiveTest, StringLengthsAtEveryPrefixBoundary)
{
    // The lengths lie on both sides of each change of prefix: 254 and 255, 65533 and 65534. 65535
    // equals the 16-bit escape, and 65537 cut to 16 bits would be 1.
    for (const std::uint64_t n : {0ull, 1ull, 254ull, 255ull, 65533ull, 65534ull, 65535ull, 65537ull}) {
        QString text(qsizetype(n), QChar(u'あ'));
        // A first character unlike the others makes a string read one unit off compare unequal.
        if (n > 0)
            text[0] = QChar(u'a');
        // The byte stored after the text shows on loading that the reader stopped exactly at its
        // end. The buffers of 1000 and 333 bytes are far smaller than the longest text, and the
        // odd 333 puts buffer ends inside a UTF-16 unit.
        const QByteArray bytes = stored([&](CArchive& ar) { ar << text << std::uint8_t(0x5A); }, 1000);
        const QByteArray prefix = widePrefix(n);
        EXPECT_EQ(bytes.left(prefix.size()).toHex(), prefix.toHex()) << n;
        EXPECT_EQ(std::uint64_t(bytes.size()), prefix.size() + 2 * n + 1) << n;
        loaded(
            bytes,
            [&](CArchive& ar) {
                QString back;
                std::uint8_t after;
                ar >> back >> after;
                EXPECT_EQ(back, text) << n;
                EXPECT_EQ(after, 0x5A) << n;
            },
            333);
    }
    // The palette file's empty string.
    EXPECT_EQ(stored([](CArchive& ar) { ar << QString(); }).toHex(), QByteArray("fffeff00"));
}

// The narrow forms older files hold: CP932 bytes with each length prefix.
TEST_F(ArchiveTest, NarrowStringsAreCp932)
{
    const QByteArray sjis = QByteArray::fromHex("834a83628367"); // "カット"
    // The same length 6 in each width: one byte, then 16, 32 and 64 bits, each wider form behind
    // the all-ones value of the narrower ones. A reader must take a wide form even where a shorter
    // one would do.
    const QByteArray forms[] = {
        QByteArray(1, char(sjis.size())) + sjis,
        QByteArray::fromHex("ff0600") + sjis,
        QByteArray::fromHex("ffffff06000000") + sjis,
        QByteArray::fromHex("ffffffffffffff0600000000000000") + sjis,
    };
    for (const QByteArray& form : forms) {
        loaded(form, [&](CArchive& ar) {
            QString text;
            ar >> text;
            EXPECT_EQ(text, QStringLiteral("カット")) << form.toHex().constData();
        });
    }
    // Three bytes: a plain A, then the lead byte 81 with 20 after it, which cannot be a trail
    // byte. The good character before the bad pair must survive.
    loaded(QByteArray::fromHex("03"
                               "41"
                               "81"
                               "20"),
           [](CArchive& ar) {
               QString text;
               ar >> text;
               EXPECT_TRUE(text.contains(QChar(u'\uFFFD'))) << "bad bytes read as the replacement character";
               EXPECT_TRUE(text.startsWith(QLatin1Char('A')));
           });
    // Wide after the mark with a 16-bit length.
    QByteArray wide = QByteArray::fromHex("fffeffff0001");
    wide += QByteArray(2 * 256, 'A').replace(1, 1, "\0", 1);
    // The prefix takes six bytes, so 6 + i with odd i is the high byte of a unit; clearing it
    // turns each pair of bytes into one A.
    for (qsizetype i = 1; i < wide.size() - 6; i += 2)
        wide[6 + i] = 0;
    loaded(wide, [](CArchive& ar) {
        QString text;
        ar >> text;
        EXPECT_EQ(text, QString(256, QLatin1Char('A')));
    });
}

// The palette file of a colour list: version, groups, entries.
TEST_F(ArchiveTest, PaletteFileForm)
{
    const QByteArray bytes = stored([](CArchive& ar) {
        ar << std::uint16_t(1) << std::int32_t(1) << std::int32_t(1) << QStringLiteral("G") << QStringLiteral("赤")
           << std::uint32_t(0x00FF0000);
    });
    // The values follow each other with nothing between them: each string has its mark and a
    // length of 1, then one unit, and the colour 0x00FF0000 ends as 0000ff00.
    EXPECT_EQ(bytes.toHex(), QByteArray("0100"
                                        "01000000"
                                        "01000000"
                                        "fffeff01"
                                        "4700"
                                        "fffeff01"
                                        "648d"
                                        "0000ff00"));
}

// Every truncation point of a record ends in endOfFile, never a crash or a
// huge allocation.
TEST_F(ArchiveTest, EveryTruncationThrowsEndOfFile)
{
    const QByteArray full = stored([](CArchive& ar) {
        ar << std::uint16_t(3) << QStringLiteral("カットの名前") << std::int64_t(1700000000) << std::int32_t(42)
           << QString(300, QLatin1Char('z'));
    });
    // Cut 0 is an empty file. The loop stops short of the full size, because the whole record
    // loads without an exception.
    for (qsizetype cut = 0; cut < full.size(); ++cut) {
        bool threw = false;
        try {
            loaded(
                full.left(cut),
                [](CArchive& ar) {
                    std::uint16_t version;
                    QString name, tail;
                    std::int64_t time;
                    std::int32_t count;
                    // Reads before the cut succeed and the one that crosses it throws. With a
                    // buffer of 64 bytes the record of 636 needs about ten fills, so cuts fall in
                    // the first fill as well as in later ones.
                    ar >> version >> name >> time >> count >> tail;
                },
                64);
        } catch (CArchiveException* e) {
            // The exception must also name the file, not only give the cause.
            threw = e->m_cause == CArchiveException::endOfFile && e->m_strFileName == path();
            e->Delete();
        }
        EXPECT_TRUE(threw) << "cut at " << cut;
    }
}

TEST_F(ArchiveTest, LengthsClaimingMoreThanTheFileThrowBeforeAllocating)
{
    // Each claim is a prefix with next to nothing behind it. The last one is 2^64 - 1 units:
    // doubled to bytes it wraps to 2^64 - 2, which as a signed number is -2 and would pass a
    // signed comparison with the bytes left.
    const QByteArray claims[] = {
        QByteArray::fromHex("ffffff"
                            "ffffff7f"
                            "41"), // 2 GiB narrow
        QByteArray::fromHex("fffeff"
                            "ffffff"
                            "fffffffe"), // 4 Gi units wide
        QByteArray::fromHex("ffffff"
                            "ffffffff"
                            "ffffffffffffff7f"), // 2^63 narrow
        QByteArray::fromHex("fffeff"
                            "ffffff"
                            "ffffffff"
                            "ffffffffffffffff"), // wide, wraps when doubled
    };
    for (const QByteArray& claim : claims) {
        bool threw = false;
        try {
            loaded(claim, [](CArchive& ar) {
                QString text;
                ar >> text;
            });
        } catch (CArchiveException* e) {
            threw = e->m_cause == CArchiveException::endOfFile;
            e->Delete();
        }
        EXPECT_TRUE(threw) << claim.toHex().constData();
    }
    loaded(QByteArray(8, 0), [](CArchive& ar) {
        // Two items of 4 bytes are exactly the 8 the file has, which is still enough; a million
        // items are not.
        EXPECT_NO_THROW(ar.RequireBytes(2, 4));
        try {
            ar.RequireBytes(1000000, 4);
            ADD_FAILURE();
        } catch (CArchiveException* e) {
            e->Delete();
        }
    });
}

TEST_F(ArchiveTest, WrongDirectionAndAbort)
{
    writeBytes("abc");
    // Both archives work on this one open file, each in a block of its own so that the first is
    // gone before the second starts.
    CFile file(path(), CFile::modeReadWrite | CFile::shareExclusive);
    {
        CArchive ar(&file, CArchive::load);
        try {
            ar << std::int32_t(1);
            ADD_FAILURE();
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
            e->Delete();
        }
    }
    {
        CArchive ar(&file, CArchive::store);
        ar << std::int32_t(7);
        // The four bytes of the 7 are still in the buffer; Abort drops them, where a Close would
        // write them over the start of the file.
        ar.Abort(); // nothing written
    }
    EXPECT_EQ(readBytes(), QByteArray("abc"));
}
