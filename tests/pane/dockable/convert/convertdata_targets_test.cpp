// Conversion targets: the cel list (latest take), the file list by target
// mode, output cel names with their refusals, and the output plan.
#include "convert_fixture.h"

using namespace ConvertTest;

namespace {

class ConvertTargets : public ConvertFixture {
protected:
    void SetUp() override
    {
        ConvertFixture::SetUp();
        cut.setDir(cutDir());
    }
    std::vector<QString> celNames(const ConvertData& d) const
    {
        std::vector<QString> names;
        for (const auto& [c, checked] : d.cels)
            names.push_back(c.toQString() + QChar(checked ? u'+' : u'-'));
        return names;
    }
    CutPath cut;
};

} // namespace

TEST_F(ConvertTargets, CelListHoldsTheLatestTakeOnly)
{
    paintCels({"A", "A.R1", "B", "C.R2", "a.r2", "A.TMP"});
    ConvertData data(&cut, 1);
    data.SetTargetMode(3);
    EXPECT_EQ(celNames(data), (std::vector<QString>{"A-", "a.r2-", "B-", "C.R2-"}));
    EXPECT_TRUE(data.files.empty());
    EXPECT_FALSE(data.hasLineImages);

    writeImage(line("B", "a001.png"), 0xFF000000);
    EXPECT_FALSE(data.RefreshCels()); // nothing new, but the line images are seen
    EXPECT_TRUE(data.hasLineImages);
}

TEST_F(ConvertTargets, ModesDecideTheChecks)
{
    paintCels({"A", "B"}, 2);
    paintCels({"R"});
    File::setReadOnly(paint("R", "a001.png"), true, File::Bound::usersOwnFile());
    ConvertData data(&cut, 1);

    data.SetTargetMode(2); // every cel and file checked; R has nothing usable
    EXPECT_EQ(celNames(data), (std::vector<QString>{"A+", "B+"}));
    EXPECT_EQ(data.files.size(), 4u);
    EXPECT_EQ(data.section->targetMode.get(), 2);
    EXPECT_TRUE(data.modified == false); // untitled and blank

    data.SetTargetMode(3);
    EXPECT_EQ(data.files.size(), 4u);
    data.SetTargetMode(1); // empties everything
    EXPECT_TRUE(data.cels.empty() && data.files.empty() && data.jobs.empty() && data.outputNames.empty());
    data.SetTargetMode(3); // back: every cel unchecked (R again)
    EXPECT_EQ(celNames(data), (std::vector<QString>{"A-", "B-", "R-"}));

    EXPECT_TRUE(data.SetCelChecked(u"A", true));
    EXPECT_FALSE(data.SetCelChecked(u"A", true));
    EXPECT_FALSE(data.SetCelChecked(u"Z", true));
    EXPECT_EQ(data.files.size(), 2u);
    EXPECT_TRUE(data.SetCelChecked(u"R", true)); // no usable file: it leaves
    EXPECT_EQ(data.cels.count(u"R"), 0u);

    data.SetTargetMode(4);
    EXPECT_TRUE(data.SetFileChecked(paint("A", "a001.png"), false));
    EXPECT_FALSE(data.SetFileChecked(paint("A", "a001.png"), false));
    EXPECT_FALSE(data.RefreshFiles()); // mode 4 keeps the user's checks
    std::vector<fos::wpath_class> targets;
    EXPECT_TRUE(data.CollectTargetFiles(targets));
    EXPECT_EQ(targets, std::vector<fos::wpath_class>{paint("A", "a002.png")});
    EXPECT_TRUE(data.HasTargets());
    File::setReadOnly(paint("A", "a002.png"), true, File::Bound::usersOwnFile());
    EXPECT_FALSE(data.CollectTargetFiles(targets));
    EXPECT_TRUE(data.RefreshFiles()); // the read-only file drops out
    EXPECT_EQ(data.files.size(), 1u);

    data.SetCelChecked(u"A", false);
    EXPECT_TRUE(data.files.empty());
    data.SetTargetMode(2);
    EXPECT_TRUE(data.CollectTargetFiles(targets)); // mode 2: every paint folder
    EXPECT_EQ(targets.size(), 3u);                 // A a001, B a001, B a002
}

TEST_F(ConvertTargets, OutputPlanNames)
{
    for (const char* name : {"A0012.png", "A_0013.png", "none.png"})
        writeImage(paint("A", name), 0xFF102030);
    paintCels({"C"});
    ConvertData data(&cut, 1);
    data.SetOutputToOtherCel(true);
    data.SetTargetMode(3);
    data.SetCelChecked(u"A", true);
    ASSERT_TRUE(data.SetOutputName(u"A", u"B.R1"));
    ASSERT_EQ(data.jobs.size(), 2u);
    const ConvertJobPaths& p = data.jobs.at(paint("A", "A0012.png"));
    EXPECT_EQ(p.outputPaint, paint("B.R1", "B0012.png"));
    EXPECT_EQ(p.outputLine, line("B.R1", "B0012.png"));
    EXPECT_EQ(p.outputCel, cell("B.R1", "B0012.tif"));
    EXPECT_EQ(p.sourceLine, line("A", "A0012.png"));
    EXPECT_EQ(p.sourceCel, cell("A", "A0012.tif"));
    EXPECT_EQ(data.jobs.at(paint("A", "A_0013.png")).outputPaint, paint("B.R1", "B0013.png"));
    EXPECT_FALSE(data.AnyOutputExists());
    EXPECT_TRUE(data.AllOutputNamesSet());

    Property::theProp.mainSection.fileNamePrefixCase.set(2);
    data.RebuildJobs();
    EXPECT_EQ(data.jobs.at(paint("A", "A0012.png")).outputPaint, paint("B.R1", "B0012.PNG"));
    Property::theProp.mainSection.fileNamePrefixCase.set(1);
    data.RebuildJobs();
    EXPECT_EQ(data.jobs.at(paint("A", "A0012.png")).outputPaint, paint("B.R1", "b0012.png"));

    writeImage(line("B.R1", "b0012.png"), 0xFF000000);
    EXPECT_TRUE(data.AnyOutputExists());

    data.SetCelChecked(u"C", true);
    EXPECT_FALSE(data.AllOutputNamesSet());

    // Off: the plan is kept as it was.
    const ConvertData::JobMap before = data.jobs;
    data.SetOutputToOtherCel(false);
    data.SetFileChecked(paint("A", "A0012.png"), false);
    data.RebuildJobs();
    EXPECT_EQ(data.jobs.size(), before.size());
}

TEST_F(ConvertTargets, OutputNameRefusals)
{
    paintCels({"A", "B", "C"});
    ConvertData data(&cut, 2);
    data.SetOutputToOtherCel(true);
    data.SetTargetMode(2);
    ASSERT_TRUE(data.SetOutputName(u"A", u"X"));
    struct Case {
        const char* cel;
        const char16_t* name;
        unsigned message; // 0: refused without a message
    };
    const std::vector<Case> cases = {
        {"A", u"x", 0},     {"B", u"b", 6389},   {"B", u"x", 6390}, {"B", u"x/y", 7746},  {"B", u"..", 7746},
        {"B", u"a.", 7746}, {"B", u"con", 7746}, {"B", u"", 7746},  {"B", u"a\tb", 7746},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        boxes.clear();
        EXPECT_FALSE(data.SetOutputName(fos::wpath_class(c.cel), fos::wpath_class(c.name)));
        if (c.message) {
            EXPECT_TRUE(saw(c.message));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    EXPECT_EQ(data.outputNames.size(), 1u);

    // A name put in past the checks never leaves the paint tree.
    data.outputNames[u"B"] = fos::wpath_class("../../evil");
    data.RebuildJobs();
    for (const auto& [input, paths] : data.jobs)
        EXPECT_NE(input.parent_path().filename(), fos::wpath_class("B"));
}

TEST_F(ConvertTargets, PruningDropsClashesAndUncheckedCels)
{
    paintCels({"A", "B", "C", "D"});
    ConvertData data(&cut, 1);
    data.SetOutputToOtherCel(true);
    data.SetTargetMode(3);
    for (const char* c : {"A", "B", "C", "D"})
        data.SetCelChecked(fos::wpath_class(c), true);
    data.outputNames = {{u"A", u"X"}, {u"B", u"x"}, {u"C", u"D"}, {u"D", u"Y"}};
    EXPECT_TRUE(data.PruneOutputNames());
    // A and B share an output; C writes into D, which the run also reads,
    // and D is written into: all four go.
    EXPECT_TRUE(data.outputNames.empty());
    data.outputNames = {{u"C", u"Z"}};
    data.SetCelChecked(u"C", false);
    EXPECT_TRUE(data.PruneOutputNames());
    EXPECT_TRUE(data.outputNames.empty());
    EXPECT_FALSE(data.PruneOutputNames());
}

TEST_F(ConvertTargets, AnOutputCelCheckedLaterIsNotWrittenWhileItIsRead)
{
    paintCels({"A", "B"});
    ConvertData data(&cut, 1);
    data.SetOutputToOtherCel(true);
    data.SetTargetMode(3);
    data.SetCelChecked(u"A", true);
    EXPECT_TRUE(data.SetOutputName(u"A", u"B")); // B is not an input yet
    data.SetCelChecked(u"B", true);

    // The run prunes the names before the wizard: A's output is now read by
    // the same run, so it has to be given again.
    EXPECT_TRUE(data.PruneOutputNames());
    EXPECT_TRUE(data.outputNames.empty());

    // In the wizard B gets an output; A cannot go into B any more.
    EXPECT_TRUE(data.SetOutputName(u"B", u"C"));
    EXPECT_FALSE(data.SetOutputName(u"A", u"B"));
    EXPECT_TRUE(saw(6389));
    EXPECT_FALSE(data.AllOutputNamesSet());
    for (const auto& [input, paths] : data.jobs)
        EXPECT_NE(paths.outputPaint.parent_path().filename(), fos::wpath_class("B")) << input.toQString().toStdString();
}
