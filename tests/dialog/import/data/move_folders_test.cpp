// The move dialog's model on fixture cuts: checking and unchecking target
// folders, renumbering by placement order, missing numbers and letter
// entries, and the rename map carried out (or refused) by the cut model.
#include "dialog/import/data/import_data.h"

#include "afx/app/winapp.h"
#include "common/file/file.h"
#include "pane/dockable/cut/cutdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

// A cut on disk in a temporary folder, where each added file holds its own relative path as
// content. A read after a move therefore tells which file ended up under a name. While the object
// lives, message boxes that reach the hook are answered Yes and their texts are kept in boxes.
struct MoveCut {
    MoveCut()
    {
        // The hook captures this, so the object must stay where it was built. The hook found here
        // is kept and put back by the destructor.
        previous = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes << text;
            return int(IDYES);
        });
    }
    ~MoveCut() { AfxSetMessageBoxHook(previous); }
    QString root() const { return dir.filePath(QStringLiteral("cut")); }
    void add(const QString& relative) const
    {
        // QFile creates no folders, so the parent path has to exist before the file is opened.
        const QString file = root() + u'/' + relative;
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(relative.toUtf8());
    }
    // Line, paint and cel images of the drawings of a folder.
    void drawings(const QString& folder, std::initializer_list<const char*> stems) const
    {
        // The stem A001 in folder A.R1 gives _Line/A.R1/A001.png, _Paint/A.R1/A001.png and
        // _Cell/A.R1/A001.tif: one drawing is three files, and the cel has another extension.
        for (const char* s : stems) {
            add(QStringLiteral("_Line/%1/%2.png").arg(folder, QString::fromLatin1(s)));
            add(QStringLiteral("_Paint/%1/%2.png").arg(folder, QString::fromLatin1(s)));
            add(QStringLiteral("_Cell/%1/%2.tif").arg(folder, QString::fromLatin1(s)));
        }
    }
    QByteArray read(const QString& relative) const
    {
        QFile f(root() + u'/' + relative);
        // A file that cannot be opened reads as a text no fixture file holds, so it can't be
        // mistaken for an empty file and the failure message shows what happened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
    QStringList boxes;
    AfxMessageBoxHook previous;
};

// The unplaced file whose name is name.
std::int32_t unplaced(const ImportAllCellData& d, const char* name)
{
    // Compares the file name without its folder, so the first match wins when two folders hold the
    // same name. The index is good only until the list changes.
    for (std::size_t i = 0; i < d.unplacedFiles.size(); ++i)
        if (d.unplacedFiles[i].path.filename().toQString() == QLatin1String(name))
            return std::int32_t(i);
    return -1;
}

// The data of a cut together with the newest take folders, which start unchecked. The folder map
// is filled once, here, so the drawings must be on disk before a Move is made.
struct Move {
    explicit Move(const MoveCut& cut) : data(fos::wpath_class(cut.root()))
    {
        CutPath::NameSet newest;
        data.data.FindNewestTakeFolders(newest);
        for (const fos::wpath_class& f : newest)
            folders.emplace(f, false);
    }
    // Places the named unplaced files one after another at the end of cell.
    void place(std::int32_t cell, std::initializer_list<const char*> names)
    {
        // Both the index and the end position are worked out again for each name, because placing
        // a file takes it out of the unplaced list and lengthens the cell. A failed ASSERT leaves
        // this method only; the calling test goes on.
        for (const char* n : names)
            ASSERT_EQ(data.data.AddEntriesFromFiles(cell,
                                                    std::int32_t(data.data.cells[std::size_t(cell)].entries.size()),
                                                    {unplaced(data.data, n)}),
                      1)
                << n;
    }
    ImportData data;
    std::map<fos::wpath_class, bool> folders;
};

} // namespace

TEST(MoveFolders, PlacementOrderRenumbersAllThreeKinds)
{
    MoveCut cut;
    cut.drawings(QStringLiteral("A"), {"A001"});
    cut.drawings(QStringLiteral("A.R1"), {"A001", "A002", "A003"});
    Move m(cut);
    // The cut has the folders A and A.R1, but only the newer take is offered as a target.
    ASSERT_EQ(m.folders.size(), 1u);
    EXPECT_EQ(m.data.data.takeSuffix, QStringLiteral(".R1"));
    const fos::wpath_class a("A.R1");
    ASSERT_TRUE(m.data.data.SetFolderChecked(m.folders, a, true));
    // Checking a folder that is already checked answers false.
    EXPECT_FALSE(m.data.data.SetFolderChecked(m.folders, a, true));
    // Nine files lie in the folder, but a drawing counts once, by its paint image.
    ASSERT_EQ(m.data.data.unplacedFiles.size(), 3u);
    EXPECT_EQ(m.data.data.unplacedFiles[0].path.parent_path().parent_path().filename().toQString(),
              QStringLiteral("_Paint"));
    ASSERT_EQ(m.data.data.cells.size(), 1u);
    // The order of placement sets the new numbers: A003 becomes A001, A001 becomes A002 and A002
    // becomes A003. The names form a ring, so renaming the files singly, straight to their new
    // names, would run into a name still in use.
    m.place(0, {"A003.png", "A001.png", "A002.png"});
    EXPECT_TRUE(m.data.data.unplacedFiles.empty());

    ImportAllCellData::FolderMap plan;
    ASSERT_TRUE(m.data.data.BuildRenameMap(plan));
    // Three drawings in three trees.
    EXPECT_EQ(plan.size(), 9u);
    CutPath cutPath;
    CutData model(nullptr, &cutPath, nullptr);
    // A fixed answer in place of the keyboard's state, set on the class and so not tied to this
    // one model.
    CutData::shiftHeld = [] { return false; };
    ASSERT_TRUE(model.OpenCut(fos::wpath_class(cut.root())));
    ASSERT_TRUE(model.MoveFiles(plan));
    for (const char* tree : {"_Line/A.R1/%1.png", "_Paint/A.R1/%1.png", "_Cell/A.R1/%1.tif"}) {
        const QString form = QString::fromLatin1(tree);
        // The content names the file's origin: what is now A001 must hold the path of the old
        // A003.
        EXPECT_EQ(cut.read(form.arg(QStringLiteral("A001"))), form.arg(QStringLiteral("A003")).toUtf8()) << tree;
        EXPECT_EQ(cut.read(form.arg(QStringLiteral("A002"))), form.arg(QStringLiteral("A001")).toUtf8()) << tree;
        EXPECT_EQ(cut.read(form.arg(QStringLiteral("A003"))), form.arg(QStringLiteral("A002")).toUtf8()) << tree;
    }
    // The older take has a drawing of the same name and must stay untouched.
    EXPECT_EQ(cut.read(QStringLiteral("_Paint/A/A001.png")), "_Paint/A/A001.png");
    model.Close();
}

TEST(MoveFolders, MissingNumbersLettersAndUncheckedFolders)
{
    MoveCut cut;
    cut.drawings(QStringLiteral("A.R1"), {"A001", "A002"});
    cut.drawings(QStringLiteral("B.R1"), {"B001"});
    Move m(cut);
    const fos::wpath_class a("A.R1"), b("B.R1");
    ASSERT_TRUE(m.data.data.SetFolderChecked(m.folders, a, true));
    ASSERT_TRUE(m.data.data.SetFolderChecked(m.folders, b, true));
    // Each checked folder has brought a cell of its own.
    ASSERT_EQ(m.data.data.cells.size(), 2u);
    // Two missing numbers first: the first file becomes A003; B's file
    // joins A as a letter entry after it.
    ASSERT_EQ(m.data.data.cells[0].InsertEntries(0, 2), 2);
    m.place(0, {"A002.png", "B001.png", "A001.png"});
    // The entries are now two missing numbers, A002, B001 and A001, so index 3 is the file from B.
    m.data.data.cells[0].entries[3].flags |= ImportFlagLetter;
    EXPECT_EQ(m.data.data.DrawingFileName(0, 2), QStringLiteral("A003.png"));
    EXPECT_EQ(m.data.data.DrawingFileName(0, 3), QStringLiteral("A003a.png"));
    // A letter entry uses up no number: the fifth entry is A004, not A005.
    EXPECT_EQ(m.data.data.DrawingFileName(0, 4), QStringLiteral("A004.png"));
    ImportAllCellData::FolderMap plan;
    ASSERT_TRUE(m.data.data.BuildRenameMap(plan));
    // Two sources with one destination would lose a file, so each destination may be inserted
    // once.
    std::set<fos::wpath_class> destinations;
    for (const auto& [from, to] : plan)
        EXPECT_TRUE(destinations.insert(to).second) << to.toQString().toStdString();
    // The file leaves its own folder too: the destination takes the folder of the cell it was
    // placed in.
    EXPECT_EQ(plan.at(fos::wpath_class(cut.root() + QStringLiteral("/_Paint/B.R1/B001.png"))),
              fos::wpath_class(cut.root() + QStringLiteral("/_Paint/A.R1/A003a.png")));

    // Unchecking B: its cell goes, and A's entry from B is a missing number.
    ASSERT_TRUE(m.data.data.SetFolderChecked(m.folders, b, false));
    ASSERT_EQ(m.data.data.cells.size(), 1u);
    // The entry loses its source but keeps its place, so the entries after it don't shift and the
    // count stays five.
    EXPECT_FALSE(m.data.data.cells[0].entries[3].hasSource());
    EXPECT_EQ(m.data.data.cells[0].entries.size(), 5u);
    // B001 does not return to the unplaced files, since its folder is no longer a target.
    EXPECT_TRUE(m.data.data.unplacedFiles.empty());
}

TEST(MoveFolders, APlanOntoAFileOfAnotherDrawingMovesNothing)
{
    MoveCut cut;
    cut.drawings(QStringLiteral("A.R1"), {"A001"});
    // A002 has a paint image but neither line nor cel, so the clash is in one tree of the three.
    cut.add(QStringLiteral("_Paint/A.R1/A002.png"));
    Move m(cut);
    ASSERT_TRUE(m.data.data.SetFolderChecked(m.folders, fos::wpath_class("A.R1"), true));
    // Only A001 is placed, after a missing number: it would become A002,
    // whose paint image is no source of the plan.
    ASSERT_EQ(m.data.data.cells[0].InsertEntries(0, 1), 1);
    m.place(0, {"A001.png"});
    ImportAllCellData::FolderMap plan;
    // The plan itself can be built; the clash with the existing A002 is refused when the model is
    // asked to move.
    ASSERT_TRUE(m.data.data.BuildRenameMap(plan));
    CutPath cutPath;
    CutData model(nullptr, &cutPath, nullptr);
    ASSERT_TRUE(model.OpenCut(fos::wpath_class(cut.root())));
    EXPECT_FALSE(model.MoveFiles(plan));
    // Both files still hold their own paths, so neither was moved or written over.
    EXPECT_EQ(cut.read(QStringLiteral("_Paint/A.R1/A001.png")), "_Paint/A.R1/A001.png");
    EXPECT_EQ(cut.read(QStringLiteral("_Paint/A.R1/A002.png")), "_Paint/A.R1/A002.png");
    model.Close();
}
