/*
 * Checks CStdioFile from both sides: what it writes is compared as raw bytes, and what it reads
 * comes from files written by itself or by a plain QFile. One helper returns the untranslated
 * bytes, the other the lines that ReadString yields until it returns false.
 */
#include "afx/file/stdio_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opened without QIODevice::Text, so CR LF pairs reach the comparison as they stand in the file.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QStringList readLines(const QString& path, CStdioFile::Encoding encoding)
{
    CStdioFile file(path, CFile::modeRead | CFile::shareDenyWrite, encoding);
    QStringList lines;
    QString line;
    while (file.ReadString(line))
        lines << line;
    return lines;
}

} // namespace

TEST(CStdioFile, WritesCrLfInEachEncodingAndReadsItBack)
{
    using E = CStdioFile::Encoding;
    struct Case {
        E encoding;
        QByteArray expected;
    };
    // The two Unicode rows start with a byte order mark; the code page row has none, so only the
    // encoding given at open can tell how to read it.
    const Case cases[] = {
        {E::SystemCodePage, QByteArray::fromHex("90dd92e80d0a620d0a")},
        {E::Utf8, QByteArray("\xEF\xBB\xBF") + QStringLiteral("設定\r\nb\r\n").toUtf8()},
        {E::Utf16LE, QByteArray::fromHex("fffe"
                                         "2d8a9a5b"
                                         "0d000a00"
                                         "6200"
                                         "0d000a00")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        {
            // modeCreate empties what the case before left at this path. The block ends this
            // exclusive file before bytesOf opens the path.
            CStdioFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, c.encoding);
            file.WriteString(QStringLiteral("設定\n"));
            file.WriteString(QStringLiteral("b\n"));
        }
        EXPECT_EQ(bytesOf(path).toHex(), c.expected.toHex()) << int(c.encoding);
        EXPECT_EQ(readLines(path, c.encoding), QStringList({QStringLiteral("設定"), QStringLiteral("b")}));
        // A mark wins over the encoding named at open.
        if (c.encoding != E::SystemCodePage) {
            EXPECT_EQ(readLines(path, E::SystemCodePage), QStringList({QStringLiteral("設定"), QStringLiteral("b")}));
        }
    }
}

TEST(CStdioFile, LineEndsAndLongLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ends.txt"));
    const QByteArray longLine(200000, 'x'); // crosses the read buffer
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Six lines: a, b, c, an empty one from the doubled CR LF, the long one, and "last", whose
        // lone CR at the end of the file must not show up in the text.
        f.write("a\r\nb\nc\r\n\r\n" + longLine + "\r\nlast\r");
    }
    const QStringList lines = readLines(path, CStdioFile::Encoding::Utf8);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("a"));
    EXPECT_EQ(lines[1], QStringLiteral("b"));
    EXPECT_EQ(lines[2], QStringLiteral("c"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4].size(), longLine.size());
    EXPECT_EQ(lines[5], QStringLiteral("last"));
}

TEST(CStdioFile, BadBytesReadAsReplacement)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.txt"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // The bad byte stands right before the CR. A decoder that swallowed the CR along with it
        // would spoil the line end, hence the check for two lines.
        f.write("ok\x81\r\nnext\r\n");
    }
    const QStringList lines = readLines(path, CStdioFile::Encoding::SystemCodePage);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("ok\uFFFD"));
    EXPECT_EQ(lines[1], QStringLiteral("next"));
}
