/*
 * Opens, reads, writes and closes real files in a fresh temporary folder and compares the raw
 * bytes with fixed strings. writeFile and readAll go through plain binary streams, so what the
 * file classes under test put on disk is checked without their help. The text tests cover
 * decoding, CP932 output, replaced characters and the refused second open. The binary tests cover
 * writes that reach the target at BinFileClose and not before. theErrDlg is shared program state,
 * so the test that reads it empties it first.
 */
#include "common/file/text_file.h"

#include "common/error/error_msg_dlg.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using namespace Kestrova;
using fos::wpath_class;

namespace {

// Binary mode keeps CR LF and marks as given. The temporary stream closes at the end of the
// statement, so the bytes are on disk before the caller opens the path.
void writeFile(const wpath_class& p, const std::string& bytes) { std::ofstream(p.native(), std::ios::binary) << bytes; }

// A path that can't be opened reads as an empty string, which matches none of the contents
// expected here.
std::string readAll(const wpath_class& p)
{
    std::ifstream in(p.native(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

QStringList readLines(const wpath_class& p)
{
    CStdioFile file;
    QStringList lines;
    // The placeholder line makes a failed open show up as a wrong line in the comparison instead
    // of passing for an empty file.
    if (!TxtFileOpen(file, p))
        return {u"<not opened>"_qs};
    QString line;
    while (file.ReadString(line))
        lines << line;
    TxtFileClose(file);
    return lines;
}

} // namespace

TEST(TxtFile, ReadsEachEncodingByTheSettingsRule)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The same two lines in four encodings: 白 is E7 99 BD in UTF-8, 94 92 in CP932 and 7D 76 in
    // little-endian UTF-16. The UTF-16 bytes contain zeros, so their length of 10 is given;
    // without it the string would end at the first zero, right after the CR byte.
    const Case cases[] = {
        {"utf8-mark", "\xEF\xBB\xBF\xE7\x99\xBD\r\nb\r\n"},
        {"utf8", "\xE7\x99\xBD\r\nb\r\n"},
        {"cp932", "\x94\x92\r\nb\r\n"},
        {"utf16", std::string("\xFF\xFE\x7D\x76\r\0\n\0b\0", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wpath_class p = wpath_class(dir.path()) / wpath_class(c.name);
        writeFile(p, c.bytes);
        // The mark and the line ends must not show up in the lines, and the line end after b must
        // not add an empty third line. The UTF-16 case ends without a line end, so an unfinished
        // last line has to be returned too.
        EXPECT_EQ(readLines(p), (QStringList{u"白"_qs, u"b"_qs}));
    }
}

TEST(TxtFile, WritesCp932WithCrLfCreatesAndNeverTruncates)
{
    QTemporaryDir dir;
    const wpath_class p = wpath_class(dir.path()) / wpath_class("new.txt");
    {
        CStdioFile file;
        // No file exists yet, so this open has to create it.
        ASSERT_TRUE(TxtFileOpen(file, p));
        file.WriteString(u"白\n"_qs);
        TxtFileClose(file);
    }
    // The single \n is written as CR LF: two bytes for 白 and two for the line end, the 4 bytes
    // that the next open must still find.
    EXPECT_EQ(readAll(p), "\x94\x92\r\n");
    {
        CStdioFile file;
        ASSERT_TRUE(TxtFileOpen(file, p));
        EXPECT_EQ(file.GetLength(), 4u) << "opening never truncates";
        file.SeekToEnd();
        file.WriteString(u"x\n"_qs);
        TxtFileClose(file);
    }
    EXPECT_EQ(readAll(p), "\x94\x92\r\nx\r\n");
}

TEST(TxtFile, CharactersTheCodePageLacksAreWrittenAsQuestionMarksAndReported)
{
    QTemporaryDir dir;
    const wpath_class p = wpath_class(dir.path()) / wpath_class("lacks.txt");
    // Drops what earlier tests may have left, so that the messages taken below come from this file
    // alone.
    theErrDlg.TakeAllMessages();
    {
        CStdioFile file;
        ASSERT_TRUE(TxtFileOpen(file, p));
        file.WriteString(QString::fromUtf8("a\xF0\x9F\x98\x80\xC3\xA9z\n"));
        // The first character lies outside the basic plane and takes two UTF-16 units but counts
        // once. With é that makes 2, not 3, and the file gets two question marks.
        EXPECT_EQ(file.replacedCharacters(), 2);
        TxtFileClose(file);
    }
    EXPECT_EQ(readAll(p), "a??z\r\n");
    // Taking the messages also empties the list; the check for silence at the end depends on that.
    const QString reported = theErrDlg.TakeAllMessages();
    EXPECT_TRUE(reported.contains(wpath_class("lacks.txt").toQString())) << reported.toStdString();

    // A text the code page holds reports nothing.
    {
        CStdioFile file;
        ASSERT_TRUE(TxtFileOpen(file, p));
        file.SeekToEnd();
        file.WriteString(u"白\n"_qs);
        TxtFileClose(file);
    }
    EXPECT_TRUE(theErrDlg.TakeAllMessages().isEmpty());
}

TEST(TxtFile, SecondOpenRefusedWhileTheFirstHoldsTheFile)
{
    QTemporaryDir dir;
    const wpath_class p = wpath_class(dir.path()) / wpath_class("held.txt");
    CStdioFile first, second;
    ASSERT_TRUE(TxtFileOpen(first, p));
    // The refused open must leave the object usable, because the same one opens the file once the
    // first is closed.
    EXPECT_FALSE(TxtFileOpen(second, p));
    TxtFileClose(first);
    EXPECT_TRUE(TxtFileOpen(second, p));
    TxtFileClose(second);
    EXPECT_FALSE(TxtFileOpen(second, wpath_class(dir.path()))) << "a folder is no text file";
}

TEST(BinFile, ReadsSeeTheFileWritesReplaceItAtClose)
{
    QTemporaryDir dir;
    const wpath_class p = wpath_class(dir.path()) / wpath_class("opt.dat");
    writeFile(p, "old content, longer");
    {
        CFile file;
        ASSERT_TRUE(BinFileOpen(file, p, File::Bound::usersOwnFile()));
        char buffer[3] = {};
        EXPECT_EQ(file.Read(buffer, 3), 3u);
        EXPECT_EQ(std::string(buffer, 3), "old");
        EXPECT_EQ(file.GetFilePath(), p.toQString()) << "the file reports the caller's path";
        EXPECT_TRUE(BinFileClose(file));
    }
    EXPECT_EQ(readAll(p), "old content, longer") << "reading changes nothing";
    {
        CFile file;
        ASSERT_TRUE(BinFileOpen(file, p, File::Bound::usersOwnFile()));
        // The 3 bytes replace all 19 old ones at close. Bytes of the old tail left behind would
        // show in the last comparison of this block.
        file.Write("new", 3);
        EXPECT_EQ(readAll(p), "old content, longer") << "nothing reaches the file before close";
        EXPECT_TRUE(BinFileClose(file));
    }
    EXPECT_EQ(readAll(p), "new") << "the new content replaces the old";
    writeFile(p, "old content, longer");
    {
        CFile file;
        ASSERT_TRUE(BinFileOpen(file, p, File::Bound::usersOwnFile()));
        // The old file begins with these same 3 bytes, so a check for changes that compared just
        // the written length would find none and leave the old tail in place.
        file.Write("old", 3);
        EXPECT_TRUE(BinFileClose(file));
    }
    EXPECT_EQ(readAll(p), "old") << "new bytes that repeat the start of a longer old file end the file";
}

TEST(BinFile, InterruptedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const wpath_class p = wpath_class(dir.path()) / wpath_class("opt.dat");
    writeFile(p, "old");
    {
        CFile file;
        ASSERT_TRUE(BinFileOpen(file, p, File::Bound::usersOwnFile()));
        // Leaving the block destroys the file object without a close, and the 13 bytes must be
        // dropped, not saved by the destructor.
        file.Write("half of a new", 13);
        // The writer fails here and never reaches BinFileClose.
    }
    EXPECT_EQ(readAll(p), "old");
    // A path without a file opens too, and the close creates it.
    const wpath_class fresh = wpath_class(dir.path()) / wpath_class("fresh.dat");
    {
        CFile file;
        ASSERT_TRUE(BinFileOpen(file, fresh, File::Bound::usersOwnFile()));
        file.Write("abc", 3);
        EXPECT_TRUE(BinFileClose(file));
    }
    EXPECT_EQ(readAll(fresh), "abc");
}
