// Property sheets and wizards: OK applies the shown pages only and nothing
// when a check refuses; a wizard skips refusing pages both ways, stays on
// -1, follows posted button flags, and QWizard's nextId() runs no page code.
#include "afx/dlg/property_sheet.h"

#include "../support/afx_fixture.h"
#include "afx/app/winapp.h"
#include "afx/dlg/data_exchange.h"

#include "support/modal_run.h"
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QWizard>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Runs sheets and wizards modally with pages that write each callback into a shared log, then
// compares the log, the active page and the result with what the button presses should cause. A
// test hands runModal a list of steps; these press buttons, and change the pages' public settings
// in between, so one page can refuse first and agree later. The rules that pick a wizard's target
// page and decode its button flags are also tested alone, without windows. The last test checks
// the order of destruction, with the sheet gone before its pages.
Resources::DialogTemplate pageTemplate(const QString& caption)
{
    Resources::DialogTemplate t;
    t.caption = caption;
    t.rect = QRect(0, 0, 180, 80);
    t.controls.push_back({0, QStringLiteral("STATIC"), caption + QStringLiteral(" の設定"), 0, {7, 7, 120, 10}, {}});
    // Id 2001 ties three places together: this template, the data exchange of the page and its
    // edit() accessor.
    t.controls.push_back({2001, QStringLiteral("EDIT"), QString(), 0, {7, 22, 60, 14}, {}});
    return t;
}

struct Log {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
    // Matches whole entries, so "enter2" counts the calls to page 2 only.
    int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

// A page whose answers are plain fields that a test may change while the sheet runs. It keeps a
// reference to the log, which must outlive it.
struct Page : CPropertyPage {
    Page(int n, Log& log, UINT templateId) : CPropertyPage(pageTemplate(QStringLiteral("頁%1").arg(n))), n(n), log(log)
    {
        // The template id a wizard answer names this page by.
        templateId_ = templateId;
    }
    int n;
    Log& log;
    int value = 10;
    bool accept = true;
    // 0 goes on to the next page, -1 stays, and another value names the template id of the page to
    // go to.
    LRESULT nextAnswer = 0;
    bool finish = true;
    UINT buttons = SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT;
    std::string tag(const char* what) const { return std::string(what) + std::to_string(n); }
    // The exchange comes before the range check, because the check looks at the value just read
    // from the edit. With 0 to 100 allowed, 300 is refused and 30 passes.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 2001, value);
        DDV_MinMaxInt(dx, value, 0, 100);
    }
    // Logs before it answers, so a refused entry counts too. Only a page that accepts sets the
    // wizard's buttons; a skipped page must not leave its flags behind.
    bool OnSetActive() override
    {
        log.add(tag("enter"));
        if (accept && sheet()->IsWizard())
            sheet()->SetWizardButtons(buttons);
        return accept;
    }
    bool OnApply() override
    {
        log.add(tag("apply"));
        return true;
    }
    LRESULT OnWizardNext() override
    {
        log.add(tag("next"));
        return nextAnswer;
    }
    bool OnWizardFinish() override
    {
        log.add(tag("finish"));
        return finish;
    }
    QLineEdit* edit() { return item<CEdit>(2001)->edit(); }
};

using Kestrova::Test::runModal;

QString grabFolder()
{
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    return out;
}

// Looks at every third pixel in both directions and wants more than five colours. A flat fill has
// one and a null image none, so both count as blank.
bool notBlank(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() > 5;
}

} // namespace

TEST(PropertySheet, OkAppliesTheShownPagesOnlyAndNothingAfterARefusedCheck)
{
    AfxTest::ThreadScope scope;
    // The hook answers IDOK in place of a message box, so a refused check cannot leave the test
    // waiting for a user. It is global, hence the reset after the run.
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
    Log log;
    Page p0(0, log, 3000), p1(1, log, 3001), p2(2, log, 3002);
    CPropertySheet sheet(QStringLiteral("オプション"));
    for (Page* p : {&p0, &p1, &p2})
        sheet.AddPage(p);
    QImage grab;
    // The sheet opens on page 0 and the first step moves to page 1, so these two count as shown
    // while page 2 is never visited.
    const auto result = runModal(sheet, {
                                            [&] { ASSERT_TRUE(sheet.SetActivePage(1)); },
                                            [&] {
                                                grab = sheet.widget()->grab().toImage();
                                                // Page 1 refuses its value, and page 0 (shown first) must not be
                                                // applied either.
                                                p1.edit()->setText(QStringLiteral("300"));
                                                // A refused OK returns false and leaves the sheet
                                                // running on the page that refused, so the same step
                                                // can correct the value and press again.
                                                EXPECT_FALSE(sheet.PressButton(PSBTN_OK));
                                                EXPECT_EQ(log.count("apply0") + log.count("apply1"), 0);
                                                EXPECT_EQ(sheet.GetActiveIndex(), 1);
                                                p1.edit()->setText(QStringLiteral("30"));
                                                EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
                                            },
                                        });
    AfxSetMessageBoxHook(nullptr);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(log.count("apply0"), 1);
    EXPECT_EQ(log.count("apply1"), 1);
    EXPECT_EQ(log.count("apply2"), 0); // never shown, never applied
    EXPECT_EQ(p1.value, 30);
    EXPECT_EQ(sheet.shownPages(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(grab.save(grabFolder() + QStringLiteral("/property-sheet.png")));
    EXPECT_TRUE(notBlank(grab));
}

TEST(PropertySheet, WizardSkipsRefusingPagesBothWaysAndFollowsPostedButtons)
{
    AfxTest::ThreadScope scope;
    Log log;
    Page p0(0, log, 3000), p1(1, log, 3001), p2(2, log, 3002), p3(3, log, 3003);
    // The flags of a page decide what can be pressed: with Next alone, the Back press in the first
    // step returns false.
    p0.buttons = SheetRules::PSWIZB_NEXT;
    p2.accept = false; // skipped in both directions
    p3.buttons = SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_FINISH;
    CPropertySheet sheet(QStringLiteral("新規カット"));
    sheet.SetWizardMode();
    for (Page* p : {&p0, &p1, &p2, &p3})
        sheet.AddPage(p);
    QImage grab;
    const auto result = runModal(
        sheet, {
                   [&] {
                       EXPECT_EQ(sheet.GetActiveIndex(), 0);
                       // The title bar names the page in front, not the sheet.
                       EXPECT_EQ(sheet.widget()->windowTitle(), QStringLiteral("頁0"));
                       EXPECT_EQ(sheet.wizardButtons(), SheetRules::WizardButtons::of(SheetRules::PSWIZB_NEXT));
                       EXPECT_FALSE(sheet.PressButton(PSBTN_BACK)); // no back on the first page
                       EXPECT_TRUE(sheet.PressButton(PSBTN_NEXT));
                   },
                   [&] {
                       EXPECT_EQ(sheet.GetActiveIndex(), 1);
                       EXPECT_EQ(sheet.wizard()->currentId(), 1);
                       EXPECT_TRUE(sheet.PressButton(PSBTN_NEXT)); // page 2 refuses: on to 3
                   },
                   [&] {
                       EXPECT_EQ(sheet.GetActiveIndex(), 3);
                       EXPECT_EQ(sheet.wizard()->currentId(), 3);
                       EXPECT_EQ(sheet.widget()->windowTitle(), QStringLiteral("頁3"));
                       EXPECT_EQ(log.count("enter2"), 1);
                       // The posted flags reached the buttons: Finish in place of Next.
                       EXPECT_TRUE(sheet.wizardButtons().finishEnabled);
                       // isVisibleTo asks whether the button would show along with the sheet, so
                       // the answer does not depend on the sheet being on screen.
                       EXPECT_FALSE(sheet.wizard()->button(QWizard::CustomButton2)->isVisibleTo(sheet.widget()));
                       EXPECT_TRUE(sheet.wizard()->button(QWizard::CustomButton3)->isVisibleTo(sheet.widget()));
                       // nextId() is asked often by QWizard and runs no page code.
                       const std::size_t before = log.events.size();
                       for (int i = 0; i < 100; ++i)
                           (void)sheet.wizard()->nextId();
                       EXPECT_EQ(log.events.size(), before);
                       grab = sheet.widget()->grab().toImage();
                       EXPECT_TRUE(sheet.PressButton(PSBTN_BACK)); // page 2 refuses again: back to 1
                   },
                   [&] {
                       EXPECT_EQ(sheet.GetActiveIndex(), 1);
                       EXPECT_EQ(sheet.wizard()->currentId(), 1);
                       EXPECT_EQ(sheet.widget()->windowTitle(), QStringLiteral("頁1"));
                       // Page 2 has now been asked twice, once on the way forward and once on the
                       // way back, and refused both times.
                       EXPECT_EQ(log.count("enter2"), 2);
                       p1.nextAnswer = -1; // the page keeps the wizard where it is
                       EXPECT_FALSE(sheet.PressButton(PSBTN_NEXT));
                       EXPECT_EQ(sheet.GetActiveIndex(), 1);
                       // 3003 is the template id of page 3. The wizard goes there directly, so
                       // page 2 is not asked and its count stays at 2 in the next step.
                       p1.nextAnswer = 3003; // straight to the page of that template
                       EXPECT_TRUE(sheet.PressButton(PSBTN_NEXT));
                   },
                   [&] {
                       EXPECT_EQ(sheet.GetActiveIndex(), 3);
                       EXPECT_EQ(log.count("enter2"), 2);
                       p3.finish = false;
                       // The press returns true although the page refuses to finish, so the return
                       // value does not tell whether the wizard closed. The next step sees that by
                       // the window still being visible.
                       EXPECT_TRUE(sheet.PressButton(PSBTN_FINISH)); // refused: stays
                   },
                   [&] {
                       EXPECT_TRUE(sheet.widget()->isVisible());
                       p3.finish = true;
                       sheet.PressButton(PSBTN_FINISH);
                   },
               });
    EXPECT_EQ(result, ID_WIZFINISH);
    // One refused finish and one accepted.
    EXPECT_EQ(log.count("finish3"), 2);
    ASSERT_FALSE(grab.isNull());
    EXPECT_TRUE(grab.save(grabFolder() + QStringLiteral("/wizard-page.png")));
    EXPECT_TRUE(notBlank(grab));
}

TEST(WizardRules, TargetsAndButtonFlags)
{
    const std::vector<UINT> ids{10, 11, 12, 13};
    std::vector<int> entered;
    // Builds the callback that enters a page: it notes the index and refuses those in the set. The
    // set is captured by value because the callback outlives the parameter; the list by reference,
    // so the test can read it.
    const auto accepting = [&](std::set<int> refuse) {
        return [&entered, refuse](int i) {
            entered.push_back(i);
            return !refuse.count(i);
        };
    };
    // From page 0 forward, pages 1 and 2 refuse and 3 accepts, so the target is 3 and the pages
    // were asked in that order.
    EXPECT_EQ(SheetRules::wizardTarget(0, +1, 0, ids, accepting({1, 2})), 3);
    EXPECT_EQ(entered, (std::vector<int>{1, 2, 3}));
    entered.clear();
    // When every page on the way back refuses, the answer is -1 and the wizard stays where it is.
    EXPECT_EQ(SheetRules::wizardTarget(3, -1, 0, ids, accepting({2, 1, 0})), -1);
    EXPECT_EQ(entered, (std::vector<int>{2, 1, 0}));
    entered.clear();
    // An answer of -1 is settled before any page is asked, so the list stays empty.
    EXPECT_EQ(SheetRules::wizardTarget(0, +1, -1, ids, accepting({})), -1);
    EXPECT_TRUE(entered.empty());
    // 12 is the id at index 2, and the result is the index, not the id. An id that is not in the
    // list gives -1.
    EXPECT_EQ(SheetRules::wizardTarget(0, +1, 12, ids, accepting({})), 2);
    EXPECT_EQ(SheetRules::wizardTarget(0, +1, 99, ids, accepting({})), -1);

    using SheetRules::WizardButtons;
    // The flags are bits: 3 is back (1) plus next (2), and 5 is back plus finish (4). 8 is the
    // disabled finish, which sets the fourth member but not the fifth.
    EXPECT_EQ(WizardButtons::of(3), (WizardButtons{true, true, true, false, false}));
    EXPECT_EQ(WizardButtons::of(5), (WizardButtons{true, false, false, true, true}));
    EXPECT_EQ(WizardButtons::of(8), (WizardButtons{false, false, false, true, false}));
}

TEST(PropertySheet, PagesLeavingTheTabsAfterTheSheetIsGoneCallNothing)
{
    AfxTest::ThreadScope scope;
    Log log;
    auto p0 = std::make_unique<Page>(0, log, 3000);
    auto p1 = std::make_unique<Page>(1, log, 3001);
    // On the heap, so that a call into the sheet after it is gone is a
    // use after free the address sanitizer reports.
    auto sheet = std::make_unique<CPropertySheet>(QStringLiteral("オプション"));
    sheet->AddPage(p0.get());
    sheet->AddPage(p1.get());
    // Set before the run, since it decides whether the sheet has an Apply button; pressing the
    // absent one returns false.
    sheet->m_psh.dwFlags |= PSH_NOAPPLYNOW;
    runModal(*sheet, {
                         [&] { ASSERT_TRUE(sheet->SetActivePage(1)); },
                         [&] {
                             EXPECT_FALSE(sheet->PressButton(PSBTN_APPLYNOW)); // no Apply button
                             EXPECT_TRUE(sheet->PressButton(PSBTN_OK));
                         },
                     });
    // The sheet goes before its pages on purpose: their windows then leave a tab widget whose
    // sheet no longer exists.
    sheet.reset();
    // The pages' windows leave the tab widget while it is deleted later.
    p0.reset();
    p1.reset();
    // Carries out the pending deleteLater calls here, as no event loop runs any more to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Page 0 was entered once, when the sheet opened. A tab change during the teardown that still
    // reached a page could add a second entry.
    EXPECT_EQ(log.count("enter0"), 1);
}
