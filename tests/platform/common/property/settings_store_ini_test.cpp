/*
 * Checks the INI settings store in both directions, from typed values to exact bytes on disk and
 * from raw bytes back to values. Most cases put a file in a temporary folder, open a
 * SettingsStoreINI on it for Read or Write, and move values through an IO bound to a section name
 * or through the store itself. A writing store commits at flush, close or destruction, so it sits
 * in an inner block or is closed by hand before the file is looked at again. The failure cases
 * then compare the old bytes, to show that a refused write changed nothing. The last two cases
 * work on IniDocument in memory, without a file.
 */
#include "common/property/ini_document.h"
#include "common/property/property_io.h"
#include "common/property/settings_store_ini.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Kestrova;
using namespace Kestrova::Property;

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees the files of another, and
// QTemporaryDir deletes the folder when the fixture goes.
class SettingsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Builds a name and creates nothing. Calls without an argument give the same file, which is
    // how a writing store and a later reading store meet.
    fos::wpath_class path(const QString& name = QStringLiteral("s.ini")) const
    {
        return fos::wpath_class(dir.filePath(name));
    }
    // WriteOnly truncates, so earlier content is replaced whole. The ASSERT leaves this helper
    // alone: the calling test runs on after a failed open, with the failure recorded.
    void writeBytes(const fos::wpath_class& p, const QByteArray& bytes) const
    {
        QFile f(p.toQString());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that can't be opened gives an empty array, the same as an empty file. The callers
    // compare with content that isn't empty, so a missing file still fails them.
    QByteArray readBytes(const fos::wpath_class& p) const
    {
        QFile f(p.toQString());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// An entry's position becomes part of its key: entry 2 is stored as t2, and the round trip test
// looks for "t2=" with that text in the raw bytes. Add new texts at the end, or that check has to
// move too.
const QString awkwardTexts[] = {
    QString(),
    QStringLiteral("plain"),
    QStringLiteral("設定 ｶﾗ 日本語"),
    QStringLiteral("a=b=c"),
    QStringLiteral("  leading and trailing  "),
    QStringLiteral("\t"),
    QStringLiteral("\"quoted\""),
    QStringLiteral("\"half"),
    QStringLiteral("back\\slash\\"),
    QStringLiteral("line\r\nbreak\nand\rcr"),
    QStringLiteral("[not a section]"),
    QStringLiteral("; not a comment"),
    QStringLiteral("\\u0041 stays text"),
    QString(QChar(0)) + QStringLiteral("nul and \x01 control"),
    QString(QChar(0xD800)) + QStringLiteral("lone surrogate"),
    QStringLiteral("emoji \U0001F3A8"),
    QStringLiteral("\u3000ideographic space\u3000"),
};

} // namespace

// Writes with one store and reads with another, so the values have to pass through the file and
// can't come from memory.
TEST_F(SettingsFile, EveryValueFormReadsBackAsWritten)
{
    const QUuid guid = QUuid::fromString(QStringLiteral("{12345678-9abc-def0-1234-56789abcdef0}"));
    // Edge values for a text form: a signed zero, a fraction with no finite binary or decimal
    // form, both ends of the positive range, and a small negative number that needs an exponent.
    const float floats[] = {
        0.0f, -0.0f, 1.0f / 3.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), -1e-30f};
    {
        // The inner block matters: the store's destructor writes the file, and the reading store
        // below has to open after that.
        SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        IO io(QStringLiteral("Celvane/1.6/Build"));
        ASSERT_TRUE(io.create(store));
        io.write(store, QStringLiteral("u.max"), std::numeric_limits<std::uint32_t>::max());
        io.write(store, QStringLiteral("i.min"), std::numeric_limits<std::int32_t>::min());
        io.write(store, QStringLiteral("b"), true);
        io.write(store, QStringLiteral("g"), guid);
        io.write(store, QStringLiteral("g.null"), QUuid());
        for (int i = 0; i < int(std::size(floats)); ++i)
            io.write(store, QStringLiteral("f%1").arg(i), floats[i]);
        for (int i = 0; i < int(std::size(awkwardTexts)); ++i) {
            io.write(store, QStringLiteral("t%1").arg(i), awkwardTexts[i]);
            if (!awkwardTexts[i].contains(QChar(0xD800))) // no file name holds a lone surrogate
                io.write(store, QStringLiteral("p%1").arg(i),
                         fos::wpath_class(QStringLiteral("/x/") + awkwardTexts[i]));
        }
    }
    SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
    IO io(QStringLiteral("celvane/1.6/BUILD")); // names compare without ASCII case
    ASSERT_TRUE(io.open(store));
    std::uint32_t u = 0;
    std::int32_t i = 0;
    bool b = false;
    // gnull starts as a real id and the read below gets that id as its default too, so a null
    // result can come from nowhere but the stored value.
    QUuid g, gnull = guid;
    // Written as "u.max" and asked for as "U.MAX": key names ignore ASCII case as section names
    // do.
    EXPECT_TRUE(io.read(store, QStringLiteral("U.MAX"), u, 7));
    EXPECT_EQ(u, std::numeric_limits<std::uint32_t>::max());
    EXPECT_TRUE(io.read(store, QStringLiteral("i.min"), i, 7));
    EXPECT_EQ(i, std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(io.read(store, QStringLiteral("b"), b, false));
    EXPECT_TRUE(b);
    EXPECT_TRUE(io.read(store, QStringLiteral("g"), g, QUuid()));
    EXPECT_EQ(g, guid);
    EXPECT_TRUE(io.read(store, QStringLiteral("g.null"), gnull, guid));
    EXPECT_TRUE(gnull.isNull());
    for (int k = 0; k < int(std::size(floats)); ++k) {
        // 99 is not among the written floats and is the default as well, so a read that misses
        // can't pass the comparison.
        float f = 99.0f;
        EXPECT_TRUE(io.read(store, QStringLiteral("f%1").arg(k), f, 99.0f));
        // Compares bits and not values, because -0.0f == 0.0f is true and a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::memcmp(&f, &floats[k], sizeof f), 0) << k;
    }
    for (int k = 0; k < int(std::size(awkwardTexts)); ++k) {
        QString t = QStringLiteral("default");
        fos::wpath_class p;
        // Entry 0 is an empty text and so is the default, so there the returned true is what tells
        // a stored empty value from a missing key.
        EXPECT_TRUE(io.read(store, QStringLiteral("t%1").arg(k), t, QString()));
        EXPECT_EQ(t, awkwardTexts[k]) << k;
        if (awkwardTexts[k].contains(QChar(0xD800)))
            continue;
        // The result isn't tested here; the default is an empty path, so a failed read shows up in
        // the comparison below, where the expected text starts with "/x/".
        io.read(store, QStringLiteral("p%1").arg(k), p, fos::wpath_class());
        EXPECT_EQ(p.toQString(), QStringLiteral("/x/") + awkwardTexts[k]) << k;
    }
    // The file is UTF-8 with CR LF line ends and one line per key.
    const QByteArray bytes = readBytes(path());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Equal counts mean that no LF stands without a CR. Entry 9 of the texts holds a bare LF, so
    // it would upset the count if values were stored with raw line breaks.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
    EXPECT_TRUE(bytes.contains("t2=設定 ｶﾗ 日本語\r\n"));
}

// A read that can't use the stored text returns false and puts the caller's default in the target.
// The defaults differ from what the variable held before or from what a lenient parser would give.
TEST_F(SettingsFile, MissingAndMalformedValuesTakeTheDefault)
{
    writeBytes(path(), "[S]\r\n"
                       "neg=-1\r\n"
                       "big=4294967296\r\n"
                       "word=twelve\r\n"
                       "spaced = 12 \r\n"
                       "hex=0x10\r\n"
                       "float=1e99\r\n"
                       "plusminus=+-5\r\n"
                       "tiny=1e-50\r\n"
                       "plus=+5\r\n"
                       "bool=yes\r\n"
                       "cut=\"no closing quote\r\n"
                       "escape=\"C:\\Cut\\A \\u12\"\r\n"
                       "junk=\"closed\" then more\r\n"
                       "guid={not-a-guid}\r\n"
                       "path=\"\\ud800\"\r\n"
                       "dup=first\r\n"
                       "DUP=second\r\n");
    SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
    IO io(QStringLiteral("S"));
    ASSERT_TRUE(io.open(store));
    std::uint32_t u = 0;
    std::int32_t i = 0;
    float f = 0;
    bool b = false;
    QString t;
    QUuid g;
    // A parser that wraps would turn -1 into 4294967295 for the unsigned target.
    EXPECT_FALSE(io.read(store, QStringLiteral("neg"), u, 5u));
    EXPECT_EQ(u, 5u);
    // 4294967296 is 2^32, one more than a 32-bit unsigned integer can hold, and so too large for
    // the signed read below as well.
    EXPECT_FALSE(io.read(store, QStringLiteral("big"), u, 6u));
    EXPECT_EQ(u, 6u);
    EXPECT_FALSE(io.read(store, QStringLiteral("big"), i, 6));
    EXPECT_FALSE(io.read(store, QStringLiteral("word"), i, 7));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(io.read(store, QStringLiteral("spaced"), i, 7)); // blanks around "=" are a hand edit
    EXPECT_EQ(i, 12);
    // Integers are decimal: the text must give neither 16 nor the 0 in front of the x.
    EXPECT_FALSE(io.read(store, QStringLiteral("hex"), i, 8));
    // 1e99 lies beyond the largest float, about 3.4e38, and is refused. The opposite end is
    // treated differently: 1e-50 is below the smallest denormal, about 1.4e-45, and counts as a
    // good read of zero.
    EXPECT_FALSE(io.read(store, QStringLiteral("float"), f, 2.5f));
    EXPECT_EQ(f, 2.5f);
    EXPECT_FALSE(io.read(store, QStringLiteral("plusminus"), f, 2.5f)) << "a sign after '+'";
    EXPECT_EQ(f, 2.5f);
    EXPECT_TRUE(io.read(store, QStringLiteral("tiny"), f, 2.5f)) << "an underflow is zero";
    EXPECT_EQ(f, 0.0f);
    EXPECT_TRUE(io.read(store, QStringLiteral("plus"), f, 2.5f));
    EXPECT_EQ(f, 5.0f);
    // b was false and the default is true, so the check after this one shows that the default was
    // assigned and the variable wasn't just left alone.
    EXPECT_FALSE(io.read(store, QStringLiteral("bool"), b, true));
    EXPECT_TRUE(b);
    EXPECT_FALSE(io.read(store, QStringLiteral("cut"), t, QStringLiteral("d")));
    EXPECT_EQ(t, QStringLiteral("d"));
    EXPECT_TRUE(io.read(store, QStringLiteral("escape"), t, QStringLiteral("d")));
    EXPECT_EQ(t, QStringLiteral("C:\\Cut\\A \\u12")) << "a backslash that starts no escape is text";
    EXPECT_FALSE(io.read(store, QStringLiteral("junk"), t, QStringLiteral("d")));
    EXPECT_EQ(t, QStringLiteral("d"));
    EXPECT_FALSE(io.read(store, QStringLiteral("guid"), g, QUuid()));
    EXPECT_FALSE(io.read(store, QStringLiteral("absent"), t, QStringLiteral("d")));
    fos::wpath_class p;
    // The round trip test shows an unpaired surrogate coming back as a text value; read as a path,
    // the same content is refused and the default is used.
    EXPECT_FALSE(io.read(store, QStringLiteral("path"), p, fos::wpath_class(u"/d")));
    EXPECT_EQ(p.toQString(), QStringLiteral("/d"));
    // Of two keys that differ in case alone, the first in the file wins.
    EXPECT_TRUE(io.read(store, QStringLiteral("dup"), t, QString()));
    EXPECT_EQ(t, QStringLiteral("first"));
}

// One section with one Japanese key is stored in several encodings, some with damage added, and
// must give the same value each time. The section and key names aren't ASCII, so a wrong guess at
// the encoding already fails at open.
TEST_F(SettingsFile, SameContentInEveryAcceptedEncoding)
{
    const QString text = QStringLiteral("[設定]\r\n名前=テスト ｶﾗ\r\n");
    // The length is passed along with the two mark bytes, which fixes the array size without
    // relying on a terminator.
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    // Splits each UTF-16 unit by hand, so the byte order doesn't depend on the machine. 設 is
    // U+8A2D: it goes out as 2D 8A in the little-endian array and as 8A 2D in the big-endian one.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        le.append(char(u & 0xFF)).append(char(u >> 8));
        be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16 LE", le},
        {"UTF-16 BE", be},
        // Made by Python's codec, independent of the reader's iconv.
        {"CP932", QByteArray::fromHex("5b90dd92e85d0d0a96bc914f3d83658358836720b6d70d0a")},
        // Damage that loses only the damaged bytes.
        {"UTF-8 cut in its last character", text.toUtf8() + "x=\xE3\x81"},
        {"UTF-8 with mark cut in its last character", "\xEF\xBB\xBF" + text.toUtf8() + "x=\xF0\x9F\x8E"},
        {"UTF-8 with a stray byte", text.toUtf8() + "x=caf\xE9s\r\n"},
        {"UTF-8 with a stray byte first", "x=\x82\r\n" + text.toUtf8()},
        {"UTF-16 LE with an odd last byte", le + "\x41"},
        {"UTF-16 BE with an odd last byte", be + "\x41"},
    };
    for (const auto& c : cases) {
        writeBytes(path(), c.bytes);
        SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
        IO io(QStringLiteral("設定"));
        ASSERT_TRUE(io.open(store)) << c.name;
        QString value;
        EXPECT_TRUE(io.read(store, QStringLiteral("名前"), value, QString())) << c.name;
        EXPECT_EQ(value, QStringLiteral("テスト ｶﾗ")) << c.name;
    }
    // Here the two Japanese characters speak for UTF-8 and one byte speaks against it. In CP932,
    // E9 opens a two-byte character, so that reading would swallow the "s" after it.
    writeBytes(path(), QStringLiteral("[S]\nname=日本\n").toUtf8() + "x=caf\xE9s\n");
    SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
    EXPECT_EQ(store.value(QStringLiteral("S"), QStringLiteral("name")), QStringLiteral("日本"));
    // A bad byte is kept as the file names' escape of it, so that a file
    // name keeps its bytes.
    EXPECT_EQ(store.value(QStringLiteral("S"), QStringLiteral("x")), QStringLiteral("caf") + QChar(0xDCE9) + u's')
        << "the bad byte alone is replaced";
    // Without a mark, a byte that is neither UTF-8 nor CP932 in otherwise
    // plain text costs that byte alone, as with a mark.
    writeBytes(path(), QByteArray("[S]\r\nname=a\xFF\r\nother=kept\r\n"));
    SettingsStoreINI unmarked(path(), SettingsStoreINI::Read, QString());
    // The escape is 0xDC00 plus the byte: FF becomes U+DCFF here, as E9 became U+DCE9 above.
    EXPECT_EQ(unmarked.value(QStringLiteral("S"), QStringLiteral("name")), QStringLiteral("a") + QChar(0xDCFF));
    EXPECT_EQ(unmarked.value(QStringLiteral("S"), QStringLiteral("other")), QStringLiteral("kept"));
    // With a mark the text is UTF-8 however few multi-byte characters it
    // holds: one stray Latin-1 byte costs that character, not the file.
    for (const QByteArray& marked :
         {QByteArray("\xEF\xBB\xBF[S]\nx=caf\xE9s\n"), QByteArray("\xEF\xBB\xBF[S]\nx=\xFF\xFFs\n")}) {
        writeBytes(path(), marked);
        SettingsStoreINI markedStore(path(), SettingsStoreINI::Read, QString());
        // Two bad bytes in a row give two escapes, one for each byte; merging them into one would
        // lose a byte of a file name.
        const QString expected =
            marked.contains("caf") ? QStringLiteral("caf") + QChar(0xDCE9) + u's' : QString(2, QChar(0xDCFF)) + u's';
        EXPECT_EQ(markedStore.value(QStringLiteral("S"), QStringLiteral("x")), expected);
    }

    // An unpaired surrogate in UTF-16 (here in a section name) reads as
    // U+FFFD, so the name survives being written back as UTF-8.
    writeBytes(path(), QByteArray::fromBase64("//5bAFMAANpdAAoAPQABAAB2CQ=="));
    {
        // The block ends before the file is opened again, so the second look sees what this
        // writing store left on disk.
        SettingsStoreINI rewrite(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        EXPECT_TRUE(rewrite.hasSection(QStringLiteral("S\uFFFD")));
    }
    SettingsStoreINI again(path(), SettingsStoreINI::Read, QString());
    EXPECT_TRUE(again.hasSection(QStringLiteral("S\uFFFD")));
}

// The same bad file is opened twice: a reading store must throw and name the cause and the file,
// while a writing store must start afresh and keep the bad bytes under another name.
TEST_F(SettingsFile, UnreadableFilesAreRefusedWithTheirCause)
{
    const struct {
        const char* name;
        QByteArray bytes;
        // A piece of the expected message, not the whole of it, so the wording around it can
        // change.
        const char* cause;
    } cases[] = {
        {"huge", QByteArray(qsizetype(maxSettingsFileBytes) + 1, 'a'), "larger than"},
        {"long line", "[S]\nk=" + QByteArray(qsizetype(maxSettingsLineChars) + 1, 'x') + "\n", "longer than"},
        {"no text at all", QByteArray("\x82\xFF\x80\xFD"), "not valid"},
    };
    for (const auto& c : cases) {
        writeBytes(path(), c.bytes);
        try {
            SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
            // Reached when the constructor didn't throw; without this line a file that was wrongly
            // accepted would pass in silence.
            ADD_FAILURE() << c.name << " was read";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(path().native()), std::string::npos) << c.name;
        }
        // Opened for writing, the file is moved aside, not overwritten.
        fos::wpath_class aside;
        {
            SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
            EXPECT_TRUE(store.replacedUnreadable()) << c.name;
            // The name is copied out because the store is gone by the time the new file has been
            // written and both files are compared.
            aside = store.setAsidePath();
            store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        }
        ASSERT_FALSE(aside.empty()) << c.name;
        EXPECT_TRUE(aside.toQString().startsWith(path().toQString() + QStringLiteral(".damaged-"))) << c.name;
        // EXPECT_TRUE around the comparison keeps a failure short: EXPECT_EQ would print both
        // arrays, and the first case has more than maxSettingsFileBytes bytes.
        EXPECT_TRUE(readBytes(aside) == c.bytes) << c.name;
        // Nothing of the unreadable content gets into the new file, which holds exactly the one
        // value set above.
        EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nk=v\r\n")) << c.name;
        QFile::remove(aside.toQString());
    }
    // A folder in place of a file is a ReadError, not the FormatError used for content that was
    // read but couldn't be accepted.
    EXPECT_THROW(SettingsStoreINI(fos::wpath_class(dir.path()), SettingsStoreINI::Read, QString()), ReadError);
    // The cast makes a mode that is neither Read nor Write; it has to be refused as a bad
    // argument.
    EXPECT_THROW(SettingsStoreINI(path(), SettingsStoreINI::Mode(2), QString()), std::invalid_argument);
}

// A damaged cut file is set aside only inside the cut's folder: through a
// folder linked out of it, nothing moves.
TEST_F(SettingsFile, SetAsideStaysWithinTheCut)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("cut")) && QDir(dir.path()).mkpath(QStringLiteral("out")));
    // cut/linked is a symbolic link to the folder "out" beside the cut. The path cut/linked/s.ini
    // therefore begins with the cut's path, while the file it leads to is out/s.ini.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("out")), dir.filePath(QStringLiteral("cut/linked"))));
    const fos::wpath_class cut = path(QStringLiteral("cut"));
    const struct {
        const char* name;
        QString file;
        bool moved;
    } cases[] = {
        {"in the cut", QStringLiteral("cut/s.ini"), true},
        {"through a linked folder", QStringLiteral("cut/linked/s.ini"), false},
    };
    for (const auto& c : cases) {
        writeBytes(path(c.file), "damaged");
        const fos::wpath_class aside = setAsideSettingsFile(path(c.file), File::Bound::held(cut));
        // An empty result is how the function says that nothing was moved.
        EXPECT_EQ(!aside.empty(), c.moved) << c.name;
        EXPECT_EQ(QFile::exists(path(c.file).toQString()), !c.moved) << c.name;
        // In the first case nothing was ever put in "out". In the second the damaged file must
        // still be there under its own name, with no renamed copy beside it.
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files),
                  c.moved ? QStringList() : QStringList{QStringLiteral("s.ini")})
            << c.name;
    }
}

// Changing one section rewrites the whole file, so this fixes what the rewrite keeps and what it
// normalises. Unknown keys, the unclosed quote and broken headers survive; comments, notes after
// headers and the line without "=" do not, and a blank line goes before each header.
TEST_F(SettingsFile, WriteKeepsWhatItDidNotTouch)
{
    writeBytes(path(), "top=before any section\r\n"
                       "[Other]\r\n"
                       "; a comment\r\n"
                       "unknown=kept\r\n"
                       "broken=\"unclosed\r\n"
                       "garbage line without equals\r\n"
                       "[Mine] ; a note after the header\r\n"
                       "old=1\r\n"
                       "[ broken header\r\n"
                       "orphan=kept\r\n"
                       "[Mine]x\r\n"
                       "old=not mine\r\n"
                       "[Last]\t# note\r\n"
                       "k=v\r\n");
    {
        SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        // The count is for the line without "=" alone. The comment isn't counted, and neither are
        // the two broken headers, which are kept as sections of their own.
        EXPECT_EQ(store.document().skippedLineCount(), 1u);
        EXPECT_EQ(store.value(QStringLiteral("Last"), QStringLiteral("k")), QStringLiteral("v"));
        IO io(QStringLiteral("mine"));
        ASSERT_TRUE(io.open(store));
        // "[Mine]x" is not taken for another "[Mine]", so its "old=not mine" doesn't hide or
        // change this value.
        EXPECT_EQ(store.value(QStringLiteral("Mine"), QStringLiteral("old")), QStringLiteral("1"));
        // The IO was opened as "mine", yet the write goes to the existing section and its header
        // keeps the spelling "[Mine]".
        io.write(store, QStringLiteral("old"), 2);
        // A new key goes at the end of its own section, which is in the middle of the file, and
        // not at the end of the file.
        io.write(store, QStringLiteral("new"), QStringLiteral("x"));
    }
    // Broken headers stay, with their keys, for a person to mend.
    EXPECT_EQ(readBytes(path()), QByteArray("top=before any section\r\n"
                                            "\r\n[Other]\r\n"
                                            "unknown=kept\r\n"
                                            "broken=\"unclosed\r\n"
                                            "\r\n[Mine]\r\n"
                                            "old=2\r\n"
                                            "new=x\r\n"
                                            "\r\n[ broken header\r\n"
                                            "orphan=kept\r\n"
                                            "\r\n[Mine]x\r\n"
                                            "old=not mine\r\n"
                                            "\r\n[Last]\r\n"
                                            "k=v\r\n"));
}

// Names are refused when they couldn't be read back as names, whereas any odd content in a value
// is accepted and escaped.
TEST_F(SettingsFile, NamesCannotBeForgedAndValuesCannotAddLines)
{
    SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
    IO io(QStringLiteral("S"));
    ASSERT_TRUE(io.create(store));
    // Written out plainly, these would change the meaning of the line: "=" would move the split
    // between key and value, a leading blank would be dropped, "[" would open a header, ";" would
    // open a comment and a line break would start a second line.
    for (const char* key : {"", "a=b", " lead", "[x", "; c", "line\nbreak"})
        EXPECT_THROW(io.write(store, QString::fromUtf8(key), 1), std::invalid_argument) << key;
    // "a]b" would give the header "[a]b", which has the same shape as the broken "[Mine]x" of the
    // test before.
    for (const char* section : {"", "a]b", "a\nb", " lead"})
        EXPECT_THROW(store.setValue(QString::fromUtf8(section), QStringLiteral("k"), QString()), std::invalid_argument)
            << section;
    io.write(store, QStringLiteral("v"), QStringLiteral("x\r\n[Evil]\r\nkey=1"));
    // The store object is still alive when the file is read again, so the write has to be asked
    // for.
    store.close();
    SettingsStoreINI back(path(), SettingsStoreINI::Read, QString());
    EXPECT_FALSE(back.hasSection(QStringLiteral("Evil")));
    EXPECT_EQ(back.value(QStringLiteral("S"), QStringLiteral("v")), QStringLiteral("x\r\n[Evil]\r\nkey=1"));
}

TEST_F(SettingsFile, OlderSectionNamesAndDeleteKey)
{
    writeBytes(path(), "[cells]\r\nn=1\r\n[Imp/1.4/cells]\r\nn=2\r\n[Imp/1.5/cells]\r\nn=3\r\n");
    {
        SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
        // The names in the list are tried in order after the current one. [Imp/1.6/cells] is
        // missing, so [Imp/1.5/cells] is taken, although [cells] stands earlier in the file;
        // [Imp/1.4/cells] isn't listed and isn't considered.
        IO io(QStringLiteral("Imp/1.6/cells"), {QStringLiteral("Imp/1.5/cells"), QStringLiteral("cells")});
        ASSERT_TRUE(io.open(store));
        EXPECT_EQ(io.openedSection(), QStringLiteral("Imp/1.5/cells"));
        IO none(QStringLiteral("Imp/1.6/cells"), {QStringLiteral("Imp/1.3/cells")});
        EXPECT_FALSE(none.open(store));
        EXPECT_FALSE(IO(QStringLiteral("x")).create(store)) << "a read store creates nothing";
    }
    {
        SettingsStoreINI store(path(), SettingsStoreINI::Write, QStringLiteral("Imp/1.6"),
                               Kestrova::File::Bound::usersOwnFile());
        // DeleteKey removes a whole section with its values, and finds it without regard to case.
        EXPECT_TRUE(store.DeleteKey(QStringLiteral("CELLS"), 0));
        EXPECT_TRUE(store.DeleteKey(QStringLiteral("Imp/1.5/cells"), 0));
        // The section went with the call above, so the same call now reports that there was
        // nothing to remove.
        EXPECT_FALSE(store.DeleteKey(QStringLiteral("Imp/1.5/cells"), 0));
        // DeleteValue takes out one value. It was the section's last, but the empty section stays,
        // as the checks below confirm.
        EXPECT_TRUE(store.DeleteValue(QStringLiteral("Imp/1.4/cells"), QStringLiteral("N")));
    }
    SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
    EXPECT_FALSE(store.hasSection(QStringLiteral("cells")));
    EXPECT_FALSE(store.hasSection(QStringLiteral("Imp/1.5/cells")));
    EXPECT_TRUE(store.hasSection(QStringLiteral("Imp/1.4/cells")));
    EXPECT_FALSE(store.value(QStringLiteral("Imp/1.4/cells"), QStringLiteral("n")).has_value());
    EXPECT_TRUE(store.hasSection(QStringLiteral("Imp/1.6"))) << "the store's own section is made on open";
}

namespace {
// Stands in for a failure at the last moment of a write. In a void function a failed ASSERT just
// returns, so without the temporary file nothing is thrown and the tests that expect an error fail
// too.
void failBeforeRename(const std::filesystem::path& temp)
{
    // The new content is complete in the temporary file at this point.
    ASSERT_TRUE(std::filesystem::exists(temp));
    throw File::WriteError(temp.string() + ": simulated failure before the rename");
}
} // namespace

// Covers the ways a failed write can come out: from flush, from close and from the destructor.
// After all of them the old file must be untouched, and a later write must still work.
TEST_F(SettingsFile, InterruptedWriteLeavesTheOldFile)
{
    writeBytes(path(), "[S]\r\nk=old\r\n");
    const QByteArray before = readBytes(path());
    detail::setBeforeCommitHook(&failBeforeRename);
    // The hook outlives the test unless it is cleared, and would then break the writes of later
    // tests. A destructor clears it even when the test ends early.
    struct Unhook {
        ~Unhook() { detail::setBeforeCommitHook(nullptr); }
    } unhook;
    {
        SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new"));
        EXPECT_THROW(store.flush(), File::WriteError);
        // After the failed flush the change is still unsaved, so an explicit close tries again and
        // reports again. The destructor that follows must stay quiet, as nothing here would catch
        // its exception.
        EXPECT_THROW(store.close(), File::WriteError);
    }
    // A failed flush that the caller handled is not retried, and thrown
    // again, by the destructor.
    EXPECT_NO_THROW({
        SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new"));
        EXPECT_THROW(store.flush(), File::WriteError);
    });
    // The write at destruction reports its failure as well.
    EXPECT_THROW(
        {
            SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
            store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new"));
        },
        File::WriteError);
    EXPECT_EQ(readBytes(path()), before);
    // Hidden files are counted as well, since a temporary file with a leading dot would otherwise
    // be overlooked.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";

    // With the hook gone the same change goes through, which shows that the earlier failures left
    // nothing behind that blocks a write.
    detail::setBeforeCommitHook(nullptr);
    {
        SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new"));
    }
    EXPECT_EQ(readBytes(path()), QByteArray("[S]\r\nk=new\r\n"));
}

// The user's own hidden files beside a cut's project file, however old,
// are no temporaries of its write.
TEST_F(SettingsFile, WritingCutIniLeavesTheUsersHiddenFilesBesideIt)
{
    const fos::wpath_class cutIni = path(QStringLiteral("Cut.ini"));
    writeBytes(cutIni, "[S]\r\nk=old\r\n");
    // Both names consist of a dot, the project file's name and a further part, so a cleanup that
    // went by that beginning would take them for its own.
    const QStringList own{QStringLiteral(".Cut.ini.backup"), QStringLiteral(".Cut.ini.before")};
    // 7200 seconds back, so that the files don't escape a cleanup merely by being new.
    const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-7200);
    for (const QString& name : own) {
        writeBytes(path(name), "the user's copy");
        QFile f(dir.filePath(name));
        // ReadWrite keeps the content, where WriteOnly would empty the file. The file has to be
        // open for setFileTime to work, and the time is set after the content so that the write
        // doesn't renew it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(twoHoursAgo, QFileDevice::FileModificationTime));
    }
    {
        SettingsStoreINI store(cutIni, SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        store.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new"));
    }
    EXPECT_EQ(readBytes(cutIni), QByteArray("[S]\r\nk=new\r\n"));
    for (const QString& name : own)
        EXPECT_EQ(readBytes(path(name)), QByteArray("the user's copy")) << name.toStdString();
}

// The limits on reading hold for writing too: a store that would produce a file it couldn't open
// again must fail and leave the old one in place.
TEST_F(SettingsFile, WhatTheReaderWouldRefuseIsNeverWritten)
{
    writeBytes(path(), "[Keep]\r\nk=precious\r\n");
    const QByteArray before = readBytes(path());
    // Sets v0, v1 and so on, each to the same character repeated, so a case can go past the line
    // limit with one value or past the file limit with many.
    const auto fill = [](SettingsStoreINI& store, int values, qsizetype chars, QChar c) {
        for (int i = 0; i < values; ++i)
            store.setValue(QStringLiteral("S"), QStringLiteral("v%1").arg(i), QString(chars, c));
    };
    const struct {
        const char* name;
        int values;
        // The first case relies on integer division: with a limit of 600, 600 / 6 + 1 is 101
        // characters, which escape to 606. In the second the value alone fills the limit and "v0="
        // takes the line over it. The third stays 8 below, leaving room for the key.
        qsizetype chars;
        QChar c;
        const char* cause;
    } cases[] = {
        // Each control character is written as a six-character escape.
        {"escaped line too long", 1, qsizetype(maxSettingsLineChars) / 6 + 1, QChar(1), "longer than"},
        {"plain line too long", 1, qsizetype(maxSettingsLineChars), u'x', "longer than"},
        {"file too large", int(maxSettingsFileBytes / maxSettingsLineChars) + 1, qsizetype(maxSettingsLineChars) - 8,
         u'x', "larger than"},
    };
    for (const auto& c : cases) {
        try {
            SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
            fill(store, c.values, c.chars, c.c);
            // An explicit close makes the error come from an ordinary call inside the try. The
            // destructor then runs during unwinding, where a second exception would end the
            // program.
            store.close();
            ADD_FAILURE() << c.name << " was written";
        } catch (const File::WriteError& e) {
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(readBytes(path()), before) << c.name;
    }
    // The longest line that may be written reads back.
    {
        SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        // "v0=" takes three characters, so the line comes to exactly maxSettingsLineChars; the
        // line end isn't counted.
        fill(store, 1, qsizetype(maxSettingsLineChars) - 3, u'x');
    }
    SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
    EXPECT_EQ(store.value(QStringLiteral("S"), QStringLiteral("v0"))->size(), qsizetype(maxSettingsLineChars) - 3);
    EXPECT_EQ(store.value(QStringLiteral("Keep"), QStringLiteral("k")), QStringLiteral("precious"));
}

TEST_F(SettingsFile, PathsAreRelativeToTheFolderWhenInsideIt)
{
    // These paths are handled as names: the test creates no such folders, and the stored form must
    // not depend on their existence.
    const fos::wpath_class cut(QStringLiteral("/data/cut 01"));
    {
        SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        IO io(QStringLiteral("S"));
        ASSERT_TRUE(io.create(store));
        // The folder has to be set before the writes, because it decides which paths are stored
        // relative to it.
        io.setFolder(cut);
        io.write(store, QStringLiteral("inside"), cut / fos::wpath_class(u"line/A0001.png"));
        // The folder itself has no part left below it, so it needs a stored form that differs from
        // that of an empty path; both are read back below.
        io.write(store, QStringLiteral("itself"), cut);
        // "cut 02" shares the beginning "/data/cut 0" with the folder but lies beside it, so the
        // path stays absolute.
        io.write(store, QStringLiteral("outside"), fos::wpath_class(u"/data/cut 02/x.png"));
        io.write(store, QStringLiteral("empty"), fos::wpath_class());
    }
    SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
    // Read through the store, which shows the stored text without joining it to a folder.
    EXPECT_EQ(store.value(QStringLiteral("S"), QStringLiteral("inside")), QStringLiteral("line/A0001.png"));
    EXPECT_EQ(store.value(QStringLiteral("S"), QStringLiteral("outside")), QStringLiteral("/data/cut 02/x.png"));
    IO io(QStringLiteral("S"));
    ASSERT_TRUE(io.open(store));
    // Another folder than the one used for writing, as after moving the cut: the relative path
    // follows it and the absolute one doesn't.
    io.setFolder(fos::wpath_class(QStringLiteral("/moved/cut 01")));
    fos::wpath_class p;
    io.read(store, QStringLiteral("inside"), p, fos::wpath_class());
    EXPECT_EQ(p.toQString(), QStringLiteral("/moved/cut 01/line/A0001.png"));
    io.read(store, QStringLiteral("itself"), p, fos::wpath_class());
    EXPECT_EQ(p.toQString(), QStringLiteral("/moved/cut 01"));
    io.read(store, QStringLiteral("outside"), p, fos::wpath_class());
    EXPECT_EQ(p.toQString(), QStringLiteral("/data/cut 02/x.png"));
    // p still holds the path from the read before and the default is "/d", so an empty result must
    // be the stored empty value.
    io.read(store, QStringLiteral("empty"), p, fos::wpath_class(u"/d"));
    EXPECT_TRUE(p.empty());
}

// A file that its rewrite would take past the reader's limit (CP932 text
// grows by half as UTF-8) is refused before anything is written, and the
// old file reads as before.
TEST_F(SettingsFile, ARewriteThatWouldPassTheLimitLeavesAReadableFile)
{
    // 48 lines of 1,000,000 bytes: 500,000 characters of two bytes in
    // CP932, three in UTF-8.
    QByteArray cp932 = "[Big]\r\n";
    // The first line has 3 bytes for "k0=", 1,000,000 for the text and 2 for the line end. All 48
    // come to about 48 MB, and to about 72 MB as UTF-8.
    for (int i = 0; i < 48; ++i) {
        QByteArray l = QByteArray("k") + QByteArray::number(i) + "=";
        for (int j = 0; j < 500000; ++j)
            l += "\x93\xfa"; // 日
        cp932 += l + "\r\n";
    }
    // The source itself must be within the limit. Otherwise the store would refuse it on opening,
    // and the test would no longer be about growth on writing.
    ASSERT_LT(std::size_t(cp932.size()), maxSettingsFileBytes);
    writeBytes(path(), cp932);
    try {
        SettingsStoreINI store(path(), SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        // The added value is tiny; what takes the file past the limit is the untouched [Big]
        // section in its new encoding.
        store.setValue(QStringLiteral("Small"), QStringLiteral("k"), QStringLiteral("v"));
        store.close();
        ADD_FAILURE() << "written past the limit";
    } catch (const File::WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readBytes(path()).size(), cp932.size());
    SettingsStoreINI store(path(), SettingsStoreINI::Read, QString());
    // The last line at its full 500,000 characters shows that the old file is complete and is
    // still decoded as two-byte text.
    EXPECT_EQ(store.value(QStringLiteral("Big"), QStringLiteral("k47"))->size(), 500000);
}

// Keys removed, set again, added and whole sections removed in any order,
// read by name and by position between the changes: the document answers
// as a plain model of ordered sections does, and writes what reads back the
// same. Sections before the last one take keys too, as a cut's file does.
TEST(IniDocumentEdits, RemovedKeysLeaveTheRestInOrderAndFindable)
{
    using Keys = std::vector<std::pair<QString, QString>>;
    // Vectors and not maps, because the order of sections and of keys is part of what is compared.
    std::vector<std::pair<QString, Keys>> model;
    IniDocument doc = IniDocument::fromBytes("[A]\r\nk0=a\r\nk1=b\r\n[B]\r\nk0=c\r\n[C]\r\n");
    model = {{"A", {{"k0", "a"}, {"k1", "b"}}}, {"B", {{"k0", "c"}}}, {"C", {}}};
    const auto sectionAt = [&](const QString& name) {
        return std::find_if(model.begin(), model.end(), [&](const auto& s) { return s.first == name; });
    };
    // Compares everything by position, with exact spelling, and then parses the document's output
    // and writes it again. Equal bytes the second time mean that the written form is stable.
    const auto check = [&](int step) {
        ASSERT_EQ(doc.sectionCount(), model.size()) << step;
        for (std::size_t s = 0; s < model.size(); ++s) {
            const auto& [name, keys] = model[s];
            ASSERT_EQ(doc.sectionName(s), name) << step;
            ASSERT_EQ(doc.entryCount(s), keys.size()) << step << " " << name.toStdString();
            ASSERT_EQ(doc.keyCount(name), keys.size()) << step;
            for (std::size_t e = 0; e < keys.size(); ++e) {
                ASSERT_EQ(doc.entryKey(s, e), keys[e].first) << step;
                ASSERT_EQ(doc.entryValue(s, e), keys[e].second) << step;
            }
        }
        const IniDocument again = IniDocument::fromBytes(doc.toBytes());
        ASSERT_EQ(again.toBytes(), doc.toBytes()) << step;
    };
    // A fixed seed gives the same sequence on each run, so the step number in a failure message is
    // enough to find the change again.
    std::uint32_t seed = 12345;
    // A linear congruential generator whose product wraps at 32 bits by design. The low 8 bits are
    // dropped because they repeat after short periods in such a generator.
    const auto next = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        const QString section = QString(QChar(u'A' + char16_t(next(3))));
        const QString key = QStringLiteral("k%1").arg(next(60));
        // Below 45 sets a value, 45 to 97 removes one and 98 or 99 removes a whole section.
        // Removals outweigh additions, so sections keep shrinking and filling again.
        const std::uint32_t what = next(100);
        auto it = sectionAt(section);
        // Setting a value in a missing section creates it at the end, and the document is expected
        // to do the same.
        if (what < 45 && it == model.end())
            it = model.insert(model.end(), {section, {}});
        // A set has just made its section, so what arrives here is a removal from a section that
        // doesn't exist; both kinds must report false.
        if (it == model.end()) {
            EXPECT_FALSE(doc.removeValue(section, key)) << step;
            EXPECT_FALSE(doc.removeSection(section)) << step;
            continue;
        }
        Keys& keys = it->second;
        // The stored spelling is lowered first, as keys from the initial text are "k0" while those
        // added below are "K0".
        const auto found =
            std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first.toLower() == key; });
        if (what < 45) {
            const QString value = QStringLiteral("v%1").arg(step);
            doc.setValue(section, key.toUpper(), value); // names compare without case
            // An existing key keeps its place and its spelling and gets the new value; a new one
            // goes last, in upper case. A key removed and set again thus moves to the end.
            if (found != keys.end())
                found->second = value;
            else
                keys.emplace_back(key.toUpper(), value);
        } else if (what < 98) {
            EXPECT_EQ(doc.removeValue(section, key), found != keys.end()) << step;
            if (found != keys.end())
                keys.erase(found);
        } else {
            EXPECT_TRUE(doc.removeSection(section));
            model.erase(it);
        }
        // The value of every key, by name, after every change.
        for (const auto& [name, sectionKeys] : model)
            for (int k = 0; k < 60; ++k) {
                // All 60 possible names are tried, so a removed key that can still be found is
                // noticed as well as one that was lost.
                const QString probe = QStringLiteral("k%1").arg(k);
                const auto has = std::find_if(sectionKeys.begin(), sectionKeys.end(),
                                              [&](const auto& e) { return e.first.toLower() == probe; });
                const std::optional<QString> value = doc.value(name, probe);
                ASSERT_EQ(value.has_value(), has != sectionKeys.end()) << step << " " << probe.toStdString();
                if (value) {
                    ASSERT_EQ(*value, has->second) << step;
                }
            }
        // The full comparison parses the output again, so it runs at 31 of the 3000 steps, and
        // once more at the end with -1 as its step.
        if (step % 97 == 0)
            check(step);
    }
    check(-1);
}

// Every key of a section of 50,000 removed one by one, as a list that
// shrank is stored back at the exit (the section before another one, as in
// a cut's file): the key index does work in proportion to the removals so
// far, never a rebuild per key. Counted, not timed.
TEST(IniDocumentEdits, RemovingEveryKeyOfALargeSectionCostsInProportionToTheKeys)
{
    const int keys = 50'000;
    QByteArray file = "[Tabs]\r\n";
    // The keys are later removed from the front, so up to the last removal there are keys behind
    // the removed one whose positions change.
    for (int i = 0; i < keys; ++i)
        file += "tabPath." + QByteArray::number(i) + "=p" + QByteArray::number(i) + ".kpl\r\n";
    file += "[Cut]\r\nname=A\r\n";
    IniDocument doc = IniDocument::fromBytes(file);
    ASSERT_EQ(doc.keyCount(QStringLiteral("Tabs")), std::size_t(keys));
    // Reset after parsing and the first count, so that building the index isn't charged to the
    // removals.
    testHooks::indexSlotWrites = 0;
    for (int i = 0; i < keys; ++i) {
        ASSERT_TRUE(doc.removeValue(QStringLiteral("Tabs"), QStringLiteral("tabPath.%1").arg(i)));
        // The first removal may cost 1008 slot writes, far below one rebuild for 50,000 keys. The
        // allowance ends at 401,000, where a rebuild per key would need over a billion.
        ASSERT_LE(testHooks::indexSlotWrites, 8 * std::size_t(i + 1) + 1000) << "after " << i + 1 << " removals";
    }
    EXPECT_EQ(doc.keyCount(QStringLiteral("Tabs")), 0u);
    // The section after the emptied one must still be found by name and keep its value.
    EXPECT_EQ(doc.value(QStringLiteral("Cut"), QStringLiteral("name")), QStringLiteral("A"));
}
