// The application's upgrade of cut folders of the older layouts, on a real
// main frame: the question, the progress it sends, the converted files and
// the caller's list.
#include "frame_window/frame_fixture.h"

#include "common/cut/cut_path.h"
#include "common/error/error_msg_dlg.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>

using namespace Kestrova;
using namespace Kestrova::FrameTest;

namespace {

// A main frame that records the progress messages it is sent.
class ProgressFrame : public MainFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
    {
        if (message == 1544)
            progress.emplace_back(wParam, lParam);
        return MainFrame::WindowProc(message, wParam, lParam, payload);
    }
    std::vector<std::pair<WPARAM, LPARAM>> progress;
};

class CutUpgrade : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        delete frame;
        theApp.m_pMainWnd = nullptr; // the panes' constructors may look for the main window
        recording = new ProgressFrame;
        frame = recording;
        theApp.m_pMainWnd = frame;
        ASSERT_TRUE(create());
        ASSERT_TRUE(dir.isValid());
        // The trash of these tests lies in the temporary folder.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        cut = dir.filePath(QStringLiteral("cut"));
        QDir().mkpath(cut);
        boxAnswer = [this](const QString& text, unsigned) {
            questions.push_back(text);
            return answer;
        };
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", savedDataHome);
        FrameFixture::TearDown();
    }
    // An old file: a BMP under its old extension (so it is decoded and saved
    // again), or a PNG (moved unchanged).
    QString oldFile(const QString& name, QColor color = Qt::red, const char* format = "BMP")
    {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(color);
        const QString path = cut + u'/' + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    bool upgrade(std::vector<fos::wpath_class>& files) { return theApp.UpgradeOldCut(fos::wpath_class(cut), files); }
    static std::vector<fos::wpath_class> paths(std::initializer_list<QString> texts)
    {
        std::vector<fos::wpath_class> list;
        for (const QString& text : texts)
            list.emplace_back(text);
        return list;
    }

    QTemporaryDir dir;
    QString cut;
    QByteArray savedDataHome;
    ProgressFrame* recording = nullptr;
    int answer = IDYES;
    std::vector<QString> questions;
};

} // namespace

TEST_F(CutUpgrade, FoldersThatNeedNothingAnswerAtOnce)
{
    std::vector<fos::wpath_class> none;
    EXPECT_TRUE(theApp.UpgradeOldCut(fos::wpath_class(dir.filePath(QStringLiteral("missing"))), none));
    EXPECT_TRUE(upgrade(none)) << "an empty folder holds no old file";
    QDir().mkpath(cut + QStringLiteral("/_Line/A"));
    oldFile(QStringLiteral("A0001.tln"));
    EXPECT_TRUE(upgrade(none)) << "the current layout";
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(QFile::exists(cut + QStringLiteral("/A0001.tln")));
}

TEST_F(CutUpgrade, TheListedFilesDecideWhetherToAsk)
{
    oldFile(QStringLiteral("A0001.tln"));
    auto png = paths({cut + QStringLiteral("/x.png"), cut + QStringLiteral("/A0001.tln")});
    EXPECT_TRUE(upgrade(png)) << "a file of no old kind: no upgrade";
    auto bare = paths({cut + QStringLiteral("/A0001")});
    EXPECT_FALSE(upgrade(bare)) << "a listed file without an extension";
    EXPECT_TRUE(questions.empty());
    answer = IDNO;
    auto old = paths({cut + QStringLiteral("/A0001.TLN")});
    EXPECT_FALSE(upgrade(old)) << "refused: nothing opens";
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].startsWith(cut + QStringLiteral("\n\n")));
    EXPECT_TRUE(QFile::exists(cut + QStringLiteral("/A0001.tln"))) << "No changes nothing";
    EXPECT_TRUE(recording->progress.empty());
}

TEST_F(CutUpgrade, LineAndPaintFilesBecomePngsOfTheirCelFoldersWithProgress)
{
    const QString line1 = oldFile(QStringLiteral("A0001.tln"), Qt::black);
    oldFile(QStringLiteral("A0002.tln"), Qt::white);
    oldFile(QStringLiteral("B0001.tln"), Qt::gray);
    const QString paint = oldFile(QStringLiteral("A0001.cvp"), QColor(10, 200, 30));
    oldFile(QStringLiteral("A0001.cvc"));
    oldFile(QStringLiteral("A0001.cvm"));
    auto list = paths({line1, paint});
    ASSERT_TRUE(upgrade(list));
    ASSERT_EQ(questions.size(), 1u);

    const std::vector<std::pair<WPARAM, LPARAM>> expected = {{5, 0}, {5, 25}, {5, 50}, {5, 75}, {5, 100}, {5, -1}};
    EXPECT_EQ(recording->progress, expected);
    const QString lineA = cut + u'/' + CutPath::lineDirName().toQString() + QStringLiteral("/A/");
    const QString paintA = cut + u'/' + CutPath::paintDirName().toQString() + QStringLiteral("/A/");
    EXPECT_EQ(list, paths({lineA + QStringLiteral("A0001.png"), paintA + QStringLiteral("A0001.png")}))
        << "the caller opens the converted files";
    for (const char* old : {"A0001.tln", "A0002.tln", "B0001.tln", "A0001.cvp", "A0001.cvc", "A0001.cvm"})
        EXPECT_FALSE(QFile::exists(cut + u'/' + QLatin1String(old))) << old;
    EXPECT_TRUE(QFile::exists(cut + u'/' + CutPath::lineDirName().toQString() + QStringLiteral("/B/B0001.png")));

    const QImage linePixels(lineA + QStringLiteral("A0002.png"));
    EXPECT_EQ(linePixels.depth(), 8) << "an 8-bit line image";
    EXPECT_EQ(linePixels.pixelColor(1, 1), QColor(Qt::white));
    const QImage paintPixels(paintA + QStringLiteral("A0001.png"));
    EXPECT_EQ(paintPixels.depth(), 32) << "Qt reads 24-bit PNGs as RGB32";
    EXPECT_FALSE(paintPixels.hasAlphaChannel()) << "24 bits, no alpha";
    EXPECT_EQ(paintPixels.pixelColor(2, 2), QColor(10, 200, 30));

    questions.clear();
    recording->progress.clear();
    std::vector<fos::wpath_class> again;
    EXPECT_TRUE(upgrade(again)) << "the folder is of the current layout now";
    EXPECT_TRUE(questions.empty());
}

TEST_F(CutUpgrade, OnlyCelAndMaskFilesAreTrashedAndFilesThatFailStay)
{
    oldFile(QStringLiteral("A0001.cvc"));
    oldFile(QStringLiteral("A0001.cvm"));
    std::vector<fos::wpath_class> none;
    ASSERT_TRUE(upgrade(none));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_FALSE(QFile::exists(cut + QStringLiteral("/A0001.cvc")));
    EXPECT_FALSE(QFile::exists(cut + QStringLiteral("/A0001.cvm")));

    // A PNG under an old name moves unchanged; a file that does not decode
    // stays where it is and asks again next time.
    const QString moved = oldFile(QStringLiteral("C0001.tln"), Qt::blue, "PNG");
    const QByteArray pngBytes = [&] {
        QFile in(moved);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    QFile broken(cut + QStringLiteral("/C0002.tln"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    broken.close();
    auto list = paths({moved, broken.fileName()});
    questions.clear();
    ASSERT_TRUE(upgrade(list));
    const QString lineC = cut + u'/' + CutPath::lineDirName().toQString() + QStringLiteral("/C/");
    EXPECT_EQ(list, paths({lineC + QStringLiteral("C0001.png"), broken.fileName()}));
    QFile in(lineC + QStringLiteral("C0001.png"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), pngBytes);
    EXPECT_TRUE(QFile::exists(broken.fileName()));
    EXPECT_FALSE(QFile::exists(lineC + QStringLiteral("C0002.png")));
    // The converted file made the folder a cut of the current layout: the
    // file that failed stays for the user, asked about no more.
    questions.clear();
    std::vector<fos::wpath_class> none2;
    EXPECT_TRUE(upgrade(none2));
    EXPECT_TRUE(questions.empty());
}

TEST_F(CutUpgrade, TheVersionThreeFoldersGoWithoutAQuestion)
{
    const QString cell = cut + QStringLiteral("/_Cell");
    for (const char* sub : {"_Composite/A", "_Line/A", "_Paint/B", "A"})
        QDir().mkpath(cell + u'/' + QLatin1String(sub));
    QFile(cell + QStringLiteral("/_Line/A/a.png")).open(QIODevice::WriteOnly);
    QFile(cell + QStringLiteral("/A/a0001.tif")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(CutPath::isOld3CutRoot(fos::wpath_class(cut)));
    std::vector<fos::wpath_class> none;
    EXPECT_TRUE(upgrade(none));
    EXPECT_TRUE(questions.empty());
    for (const char* gone : {"_Composite", "_Line", "_Paint"})
        EXPECT_FALSE(QFileInfo::exists(cell + u'/' + QLatin1String(gone))) << gone;
    EXPECT_TRUE(QFile::exists(cell + QStringLiteral("/A/a0001.tif"))) << "_Cell itself stays";
}

// A version-3 folder that is a link to a folder of the user's: the cut's
// own version-3 folders go, the link is left where it is and named, and the
// files in the folder it points to stay.
TEST_F(CutUpgrade, ALinkedVersionThreeFolderIsLeftAndNamed)
{
    const QString cell = cut + QStringLiteral("/_Cell");
    for (const char* linked : {"_Composite", "_Line", "_Paint"}) {
        SCOPED_TRACE(linked);
        QDir(cut).removeRecursively();
        const QString outside = dir.filePath(QStringLiteral("home"));
        QDir(outside).removeRecursively();
        QDir().mkpath(outside + QStringLiteral("/A"));
        QFile(outside + QStringLiteral("/A/a.png")).open(QIODevice::WriteOnly);
        for (const char* own : {"_Composite", "_Line", "_Paint"})
            if (std::strcmp(own, linked) != 0) {
                QDir().mkpath(cell + u'/' + QLatin1String(own) + QStringLiteral("/A"));
                QFile(cell + u'/' + QLatin1String(own) + QStringLiteral("/A/a.png")).open(QIODevice::WriteOnly);
            }
        const QString link = cell + u'/' + QLatin1String(linked);
        ASSERT_TRUE(QFile::link(outside, link));
        theErrDlg.TakeAllMessages();
        std::vector<fos::wpath_class> none;
        EXPECT_TRUE(upgrade(none));
        EXPECT_TRUE(questions.empty());
        EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/A/a.png"))) << "the user's file stays";
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays";
        EXPECT_TRUE(theErrDlg.TakeAllMessages().contains(link)) << "and is named";
        for (const char* own : {"_Composite", "_Line", "_Paint"}) {
            if (std::strcmp(own, linked) != 0) {
                EXPECT_FALSE(QFileInfo::exists(cell + u'/' + QLatin1String(own))) << own << " went";
            }
        }
    }
}

TEST_F(CutUpgrade, WithoutAMainFrameTheUpgradeRefuses)
{
    theApp.m_pMainWnd = nullptr;
    std::vector<fos::wpath_class> none;
    EXPECT_FALSE(upgrade(none));
    theApp.m_pMainWnd = frame;
}

// Links deeper in the version-3 folders: a linked cel folder, a dangling
// link, a link to a folder two levels down and a link to a file. Each link
// the upgrade leaves is named, at whatever depth; a link to a file goes to
// the trash as itself; the files they point to stay.
TEST_F(CutUpgrade, EveryLinkTheVersionThreeUpgradeLeavesIsNamed)
{
    const QString cell = cut + QStringLiteral("/_Cell");
    const QString outside = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(outside + QStringLiteral("/A"));
    QFile(outside + QStringLiteral("/A/a.png")).open(QIODevice::WriteOnly);
    for (const char* own : {"_Line", "_Paint/B", "_Composite/C"})
        QDir().mkpath(cell + u'/' + QLatin1String(own));
    QFile(cell + QStringLiteral("/_Composite/C/c.png")).open(QIODevice::WriteOnly);
    const QStringList left{
        cell + QStringLiteral("/_Line/A"),             // a linked cel folder, one level down
        cell + QStringLiteral("/_Paint/B/gone.png"),   // a dangling link, two levels down
        cell + QStringLiteral("/_Composite/C/folder"), // a link to a folder, two levels down
    };
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/A"), left[0]));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/missing.png"), left[1]));
    ASSERT_TRUE(QFile::link(outside, left[2]));
    const QString fileLink = cell + QStringLiteral("/_Composite/C/file.png");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/A/a.png"), fileLink));
    ASSERT_TRUE(CutPath::isOld3CutRoot(fos::wpath_class(cut)));
    theErrDlg.TakeAllMessages();
    std::vector<fos::wpath_class> none;
    EXPECT_TRUE(upgrade(none));
    EXPECT_TRUE(questions.empty());
    const QString named = theErrDlg.TakeAllMessages();
    for (const QString& link : left) {
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString() << " stays";
        EXPECT_TRUE(named.contains(link)) << link.toStdString() << " unnamed in " << named.toStdString();
    }
    EXPECT_FALSE(QFileInfo(fileLink).isSymLink()) << "the link to a file went to the trash";
    EXPECT_FALSE(named.contains(fileLink));
    EXPECT_FALSE(QFileInfo::exists(cell + QStringLiteral("/_Composite/C/c.png")));
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/A/a.png"))) << "the user's file stays";
}
