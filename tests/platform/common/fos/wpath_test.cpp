/*
 * Checks path splitting, ordering, case mapping, file status and text conversion with fixed
 * inputs, plus one temporary file for the status calls. Case is ignored by upper-casing with a
 * simple mapping that needs no locale, and the path order is built on that same mapping. The
 * largest test therefore takes String::upper as its reference, while the later text tests pin
 * String::upper itself to known characters. Equality stays exact throughout, so ignoring case
 * affects order and upper_compare but not identity.
 */
#include "common/fos/wpath.h"
#include "common/strings/text.h"
#include "support/file_time.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace Kestrova;
using fos::wpath_class;

TEST(WPath, PartsOfAwkwardNames)
{
    struct Case {
        const char* path;
        const char* filename;
        const char* stem;
        const char* extension;
        const char* parent;
    };
    // A leading dot belongs to the stem, and only the last dot starts an extension, so a.b.c
    // splits into a.b and .c. A trailing dot is an extension of its own, ".". The parent of the
    // root is the root itself.
    const Case cases[] = {
        {"/cut/.hidden", ".hidden", ".hidden", "", "/cut"},
        {"/cut/a.b.c", "a.b.c", "a.b", ".c", "/cut"},
        {"/", "", "", "", "/"},
        {"", "", "", "", ""},
        {"/cut/A.R1", "A.R1", "A", ".R1", "/cut"},
        {"/カット/線画.png", "線画.png", "線画", ".png", "/カット"},
        {"/cut/a.", "a.", "a", ".", "/cut"},
    };
    for (const Case& c : cases) {
        const wpath_class p(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(p.filename().toQString(), QString::fromUtf8(c.filename));
        EXPECT_EQ(p.leaf().str(), QString::fromUtf8(c.filename));
        EXPECT_EQ(p.stem().toQString(), QString::fromUtf8(c.stem));
        EXPECT_EQ(p.extension().str(), QString::fromUtf8(c.extension));
        // An extension of just "." counts as one, since the expected text is not empty.
        EXPECT_EQ(p.has_extension(), *c.extension != 0);
        EXPECT_EQ(p.parent_path().toQString(), QString::fromUtf8(c.parent));
        EXPECT_EQ(p.string().str(), QString::fromUtf8(c.path));
    }
}

TEST(WPath, NonUtf8NameNeverThrows)
{
    // FF and FE never occur in valid UTF-8, so this name can't be decoded in the ordinary way.
    const wpath_class p(std::filesystem::path(std::string("/cut/a\xFF\xFE.png")));
    QString text;
    EXPECT_NO_THROW(text = p.toQString());
    // The text form must carry the undecodable bytes in some way that leads back to them;
    // otherwise a path that went through a QString would name another file.
    EXPECT_EQ(wpath_class(text).native(), p.native()) << "the text form keeps the bytes";
    EXPECT_EQ(p.native(), std::string("/cut/a\xFF\xFE.png")) << "the bytes on disk stay as they were";
    EXPECT_NO_THROW((void)p.upper_string());
    // Text with a lone surrogate becomes a path without throwing.
    EXPECT_NO_THROW((void)wpath_class(QString(QChar(0xD800)) + QStringLiteral("x")));
}

TEST(WPath, ReplaceExtensionAndRoot)
{
    wpath_class p("/cut/_Paint/A/a001.png");
    EXPECT_EQ(p.replace_extension(u".tif").toQString(), QStringLiteral("/cut/_Paint/A/a001.tif"));
    // The dot may be left out: png gives .png just as .tif gives .tif. Without an argument the
    // extension is removed together with its dot.
    EXPECT_EQ(p.replace_extension(u"png").toQString(), QStringLiteral("/cut/_Paint/A/a001.png"));
    EXPECT_EQ(p.replace_extension().toQString(), QStringLiteral("/cut/_Paint/A/a001"));
    EXPECT_EQ(wpath_class("/cut/a").drv_path().toQString(), QStringLiteral("/"));
    // A relative path has no root, and the answer is an empty path.
    EXPECT_TRUE(wpath_class("rel/a").drv_path().empty());
    p.clear();
    EXPECT_TRUE(p.empty());
}

TEST(WPath, OrderIgnoresCaseThenExactIdentityStaysExact)
{
    // Without the exact comparison as a tie-break the set would take A.png and a.png for one
    // element and drop the second. Within such a pair the upper case name comes first, because its
    // code is lower: A is 0x41 and a is 0x61.
    const std::set<wpath_class> set = {wpath_class("b.png"), wpath_class("A.png"), wpath_class("a.png"),
                                       wpath_class("B.png"), wpath_class("ä.png"), wpath_class("Ä.png")};
    std::vector<QString> order;
    for (const auto& p : set)
        order.push_back(p.toQString());
    const std::vector<QString> expected = {u"A.png"_qs, u"a.png"_qs, u"B.png"_qs,
                                           u"b.png"_qs, u"Ä.png"_qs, u"ä.png"_qs};
    EXPECT_EQ(order, expected) << "two names that differ in case both stay, side by side";
    EXPECT_FALSE(wpath_class("A.png") == wpath_class("a.png"));
    EXPECT_EQ(wpath_class("A.png").upper_compare(wpath_class("a.png")), 0);
    // By plain codes a (0x61) would come after B (0x42); upper-casing first puts it before.
    EXPECT_LT(wpath_class("a.png").upper_compare(wpath_class("B.png")), 0);
}

TEST(WPath, CaseIgnoringOrderEqualsUpperCasingTheWholeTexts)
{
    // Units that share prefixes, differ in case, and cross into two- and
    // three-byte UTF-8 and surrogate pairs.
    const QString pieces[] = {u"a"_qs,
                              u"A"_qs,
                              u"b"_qs,
                              u"_"_qs,
                              u"ä"_qs,
                              u"Ä"_qs,
                              u"ı"_qs,
                              u"I"_qs,
                              u"ſ"_qs,
                              u"S"_qs,
                              u"線"_qs,
                              u"絵"_qs,
                              QString::fromUcs4(U"\U00010400"),
                              QString::fromUcs4(U"\U00010428"),
                              QString::fromUcs4(U"\U00010401")};
    // 15 pieces in two places give 225 texts, and comparing them all with one another gives 50625
    // pairs, each in both directions and each text with itself.
    std::vector<QString> texts;
    for (const QString& x : pieces)
        for (const QString& y : pieces)
            texts.push_back(u"/cut/"_qs + x + y);
    // Upper-casing both texts in full is the plain definition of the order. Folding to lower case
    // would not do: _ (0x5F) comes after A but before a, and ı and ſ share an upper case with i
    // and s but not a lower case. The result is cut down to -1, 0 or 1, so upper_compare must
    // return exactly these values.
    auto reference = [](const QString& a, const QString& b) {
        const int c = QString::compare(String::upper(a), String::upper(b), Qt::CaseSensitive);
        return (c > 0) - (c < 0);
    };
    for (const QString& a : texts)
        for (const QString& b : texts) {
            // An assertion, so a wrong rule stops at its first pair instead of reporting
            // thousands.
            ASSERT_EQ(wpath_class(a).upper_compare(wpath_class(b)), reference(a, b))
                << a.toStdString() << " " << b.toStdString();
            ASSERT_EQ(fos::wpath_string(a).upper_compare(b), reference(a, b))
                << a.toStdString() << " " << b.toStdString();
        }
}

TEST(WPathString, CompareAndUpper)
{
    const fos::wpath_string r1(u".r1"), R1(u".R1"), R2(u".R2");
    // compare tells case apart; upper_compare doesn't.
    EXPECT_NE(r1.compare(R1), 0);
    EXPECT_EQ(r1.upper_compare(R1), 0);
    EXPECT_LT(r1.upper_compare(R2), 0);
    EXPECT_EQ(r1.upper_string().str(), QStringLiteral(".R1"));
    EXPECT_EQ(wpath_class("/c/A.r2").extension().upper_string().str(), QStringLiteral(".R2"));
}

TEST(WPath, StatusAndFileTime)
{
    QTemporaryDir dir;
    const wpath_class folder(dir.path());
    const wpath_class file = folder / wpath_class("a.txt");
    // The stream closes at the end of this statement. Were it still open, a late write could
    // overwrite the file time set further down.
    std::ofstream(file.native()) << "x";
    EXPECT_TRUE(fos::is_regular(fos::status(file)));
    EXPECT_TRUE(fos::is_directory(fos::status(folder)));
    EXPECT_FALSE(fos::exists(fos::status(folder / wpath_class("missing"))));
    EXPECT_FALSE(fos::exists(wpath_class()));

    // 2020-01-01 00:00:00 UTC in 100 ns steps since 1601.
    const std::int64_t t = 132223104000000000LL;
    // 2020 begins 1577836800 s after 1970, and 1970 begins 11644473600 s after 1601. The sum,
    // 13222310400 s, times ten million gives the value of t.
    ASSERT_TRUE(Kestrova::Test::setLastWriteTime(file, t));
    EXPECT_EQ(fos::last_write_time(file), t);
    // A missing file reads as time 0 and as not existing, not as an error.
    EXPECT_EQ(fos::last_write_time(folder / wpath_class("missing")), 0);
    EXPECT_FALSE(fos::initial_path().empty());
}

TEST(Text, SimpleCaseMappingWithoutLocale)
{
    EXPECT_EQ(String::upper(u"abc äöü ß ｆ"_qs), u"ABC ÄÖÜ ß Ｆ"_qs) << "ß has no simple upper case";
    // In full case mapping İ becomes two characters, an i and a combining dot. The simple mapping
    // keeps one unit for one, so the 9 stay 9.
    EXPECT_EQ(String::lower(u"ABC ÄÖÜ İ"_qs).size(), 9) << "the length never changes";
    EXPECT_EQ(String::lower(u"A.R1"_qs), u"a.r1"_qs);
    // A character outside the basic plane keeps its surrogate pair.
    const QString deseret = QString::fromUcs4(U"\U00010400");
    EXPECT_EQ(String::lower(deseret), QString::fromUcs4(U"\U00010428"));
}

TEST(Text, MultiToWide)
{
    QString out = u"keep"_qs;
    EXPECT_TRUE(String::multiToWide(out, QByteArrayView("\x94\x92", 2), String::kCodePageCp932));
    EXPECT_EQ(out, u"白"_qs);
    EXPECT_TRUE(String::multiToWide(out, QByteArrayView("\xE7\x99\xBD"), String::kCodePageUtf8));
    EXPECT_EQ(out, u"白"_qs);
    // The calls before this one succeeded and left 白 in out. Putting the marker back lets the last
    // check prove that a failed conversion leaves the output alone.
    out = u"keep"_qs;
    EXPECT_FALSE(String::multiToWide(out, QByteArrayView("\xE7\x99"), String::kCodePageUtf8)) << "cut short";
    EXPECT_FALSE(String::multiToWide(out, QByteArrayView("\xFF\xFF"), String::kCodePageCp932));
    // The letter a is valid input in itself, so the refusal can come only from the code page
    // number.
    EXPECT_FALSE(String::multiToWide(out, QByteArrayView("a"), 1252)) << "another code page";
    EXPECT_EQ(out, u"keep"_qs);
}

TEST(Text, ColorWordSwapsRedAndBlue)
{
    // Top byte 11 and middle byte 33 stay where they are, while 22 and 44 trade places.
    EXPECT_EQ(to_COLORREF(0x11223344u), 0x11443322u);
    EXPECT_EQ(to_COLORREF(0x00FF0000u), 0x000000FFu);
    EXPECT_EQ(to_COLORREF(0xFF0000FFu), 0xFFFF0000u) << "the top byte stays for callers to mask";
}
