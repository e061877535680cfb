// The colour settings dialog run modally with timed steps: its OK checks,
// the grey-scale switch, the mode commands and the entry strip, the
// placement, and the colour-select bar's pick through it.
#include "pane/dockable/color/colorpalettedlg.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_types.h"
#include "afx/res/resources.h"
#include "common/property/main.h"
#include "d2d/d2dcolorwnd.h"
#include "d2d/d2dresource/d2dcolorpicker.h"
#include "lib/simd/color/color32fx4.h"
#include "pane/dockable/color/color_space_bar.h"
#include "pane/dockable/color/coloreditwnd.h"
#include "pane/dockable/color/modal_run.h"
#include "pane/dockable/palette/colordata.h"
#include "platform/afx/support/afx_fixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace Kestrova {
namespace {

struct ColorDialog : ::testing::Test {
    std::vector<QString> boxes;
    AfxMessageBoxHook before;
    // The section belongs to the whole process, so it is reset before each test and again after
    // it; a mode or bar position stored by one test would otherwise reach the next.
    Property::ColorDialogSection& settings = Property::theProp.colorDialog;

    void SetUp() override
    {
        settings.reset();
        before = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(before);
        settings.reset();
    }

    // The steps run one after another inside the dialog's modal loop, and the result is what the
    // dialog ended with. A step that posts a command sees no effect yet; the check belongs in the
    // next step.
    static std::intptr_t run(CColorPaletteDlg& dialog, std::vector<std::function<void()>> steps)
    {
        return ColorTest::runModal(dialog, std::move(steps));
    }
    // Posted and not called, so that the step returns to the message loop before the dialog
    // handles its OK button.
    static void ok(CColorPaletteDlg& dialog) { dialog.PostMessage(WM_COMMAND, IDOK, 0); }
    static void command(CColorPaletteDlg& dialog, UINT id) { dialog.PostMessage(WM_COMMAND, id, 0); }
    static void grab(CColorPaletteDlg& dialog, const char* name)
    {
        const QImage image = dialog.widget()->grab().toImage();
        const QString out = QDir::temp().filePath(QStringLiteral("celvane-color-grabs"));
        QDir().mkpath(out);
        image.save(QDir(out).filePath(QString::fromLatin1(name)));
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20u) << name << " looks blank";
    }
};

TEST_F(ColorDialog, SetColorGivesTheGreyAndTheDefaultPlacement)
{
    CColorPaletteDlg dialog(nullptr);
    dialog.SetColor(SIMD::Bgr24u::fromRgb(10, 20, 31));
    // The grey 20 fits the plain mean, (10 + 20 + 31) / 3 = 20.3; the usual luma weights would
    // give about 18.
    EXPECT_EQ(dialog.grayValue(), 20);
    EXPECT_EQ(dialog.GetColor(), SIMD::Bgr24u::fromRgb(10, 20, 31));
    EXPECT_EQ(dialog.placementPoint(), QPoint(-1, -1));
    EXPECT_TRUE(dialog.placementRightHanded());
    // GetColor() reads the setting when it is called, so switching it after SetColor() changes the
    // answer for the same dialog.
    settings.grayscale.set(true);
    EXPECT_EQ(dialog.GetColor(), SIMD::Bgr24u::fromRgb(20, 20, 20)) << "the grey, not a conversion";
}

TEST_F(ColorDialog, NameIsRequiredUnlessHidden)
{
    CColorPaletteDlg dialog(nullptr);
    dialog.SetColor(SIMD::Bgr24u::fromRgb(10, 20, 31));
    dialog.SetTitle(QStringLiteral("A.kpl"));
    // The first OK finds no name, shows the message and leaves the dialog open, so a second step
    // can fill in the name and end it.
    const std::intptr_t result =
        run(dialog, {
                        [&] {
                            EXPECT_EQ(dialog.dialog()->windowTitle(), QStringLiteral("色の設定 (A.kpl)"));
                            grab(dialog, "color_dialog.png");
                            ok(dialog);
                        },
                        [&] {
                            EXPECT_EQ(boxes, std::vector<QString>{AfxLoadString(16640)});
                            dialog.SetDlgItemText(592, QStringLiteral("肌色"));
                            ok(dialog);
                        },
                    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetColorName(), QStringLiteral("肌色"));

    CColorPaletteDlg hidden(nullptr);
    hidden.SetColor(SIMD::Bgr24u::fromRgb(10, 20, 31));
    hidden.SetColorName(QStringLiteral("色を選択してください"));
    hidden.HideNameField();
    boxes.clear();
    // HideNameField() hides field 592 and drops the check for a name: the text shows in item 512
    // and one OK ends the dialog without a box.
    EXPECT_EQ(run(hidden, {[&] {
                      EXPECT_EQ(hidden.GetDlgItemText(512), QStringLiteral("色を選択してください"));
                      EXPECT_FALSE(hidden.GetDlgItem(592)->widget()->isVisible());
                      ok(hidden);
                  }}),
              IDOK);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ColorDialog, ReservedColoursAreRefusedWhenAsked)
{
    for (const bool refuse : {true, false})
        for (int bits = 0; bits < 8; ++bits) {
            // The three bits choose the channels, 1 red, 2 green and 4 blue, so the loop visits
            // the eight pure corners: bits 3 gives 255, 255, 0, yellow.
            const SIMD::Bgr24u reserved =
                SIMD::Bgr24u::fromRgb(bits & 1 ? 255 : 0, bits & 2 ? 255 : 0, bits & 4 ? 255 : 0);
            if (!IsReservedColor(reserved.value))
                continue; // white while it is the transparent colour
            CColorPaletteDlg dialog(nullptr);
            dialog.SetColor(reserved);
            dialog.HideNameField();
            dialog.SetRefuseReservedColors(refuse);
            boxes.clear();
            const std::intptr_t result = run(dialog, {[&] { ok(dialog); },
                                                      [&] {
                                                          // A refused OK leaves the dialog open, so this step
                                                          // has to end it or the modal run would not return.
                                                          // When the colour is accepted the first step has
                                                          // ended it already.
                                                          if (refuse)
                                                              dialog.EndDialog(IDCANCEL);
                                                      }});
            EXPECT_EQ(result, refuse ? IDCANCEL : IDOK) << bits;
            EXPECT_EQ(boxes.size(), refuse ? 1u : 0u) << bits;
            if (refuse && !boxes.empty()) {
                EXPECT_EQ(boxes[0], AfxLoadString(16880));
            }
        }
    // In the grey-scale display grey 0 is black, refused too.
    CColorPaletteDlg dialog(nullptr);
    // 0, 0, 2 is not a reserved colour itself, but its grey is 2 / 3, cut to 0, and that is black.
    // The refusal is not asked for here, so it is on by default.
    dialog.SetColor(SIMD::Bgr24u::fromRgb(0, 0, 2));
    dialog.HideNameField();
    boxes.clear();
    run(dialog, {[&] { command(dialog, ID_COLOR_PICKER_GRAYSCALE); },
                 [&] {
                     EXPECT_TRUE(settings.grayscale.get());
                     EXPECT_TRUE(dialog.grayscalePicker().widget()->isVisible());
                     EXPECT_FALSE(dialog.picker().widget()->isVisible());
                     grab(dialog, "color_dialog_grey.png");
                     ok(dialog);
                 },
                 [&] { dialog.EndDialog(IDCANCEL); }});
    EXPECT_EQ(boxes, std::vector<QString>{AfxLoadString(16880)});
}

TEST_F(ColorDialog, GreyOnlyRefusesWhite)
{
    CColorPaletteDlg dialog(nullptr);
    dialog.SetColor(SIMD::Bgr24u::fromRgb(255, 255, 255));
    dialog.HideNameField();
    dialog.SetGrayOnly();
    // With the reserved colours allowed, the refusal of white can come from the grey-only rule
    // alone, and its text is 16881 and not 16880. It also lets black through at the end.
    dialog.SetRefuseReservedColors(false);
    const std::intptr_t result =
        run(dialog, {
                        [&] {
                            EXPECT_FALSE(dialog.spaceBar().toolBar()->isVisible());
                            const QRect frame = dialog.GetDlgItem(513)->widget()->geometry();
                            // The grey picker fills the frame less 2 pixels at the left and top
                            // and 3 at the right and bottom; a frame 100 wide leaves 95.
                            EXPECT_EQ(dialog.grayscalePicker().widget()->geometry(), frame.adjusted(2, 2, -3, -3));
                            ok(dialog);
                        },
                        [&] {
                            EXPECT_EQ(boxes, std::vector<QString>{AfxLoadString(16881)});
                            // The point is far beyond the picker, so the nearest cell is taken,
                            // the last one, which is black.
                            dialog.grayscalePicker().OnLButtonDown(MK_LBUTTON, {10000, 10000});
                            dialog.grayscalePicker().OnLButtonUp(0, {10000, 10000});
                            ok(dialog);
                        },
                    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetColor(), SIMD::Bgr24u::fromRgb(0, 0, 0));
}

TEST_F(ColorDialog, ModesEntryStripAndDrags)
{
    CColorPaletteDlg dialog(nullptr);
    dialog.SetColor(SIMD::Bgr24u::fromRgb(200, 100, 50));
    dialog.HideNameField();
    const std::intptr_t result =
        run(dialog, {
                        [&] {
                            EXPECT_EQ(dialog.colorSpaceMode(), 8u);
                            // The mode buttons: the current one checked; the swatch shows
                            // the HSV text.
                            QToolBar* bar = dialog.spaceBar().toolBar();
                            // Stops this step if the bar has another number of actions, since the
                            // checks go by index: mode 8 is action 4 and, in a later step, mode 12
                            // is action 8.
                            ASSERT_EQ(bar->actions().size(), 17);
                            EXPECT_TRUE(bar->actions().at(4)->isChecked());
                            EXPECT_TRUE(dialog.swatch().modelTextShown());
                            // A click on the swatch opens the strip in place of it.
                            dialog.swatch().OnMouseMove(0, {5, 5});
                            // The height of the click chooses the model: y 5 falls in the RGB band
                            // and opens the strip for RGB, while y 25 further down opens it for
                            // HSL.
                            dialog.swatch().OnLButtonDown(MK_LBUTTON, {5, 5});
                            dialog.swatch().OnLButtonUp(0, {5, 5});
                        },
                        [&] {
                            EXPECT_TRUE(dialog.editMode());
                            EXPECT_TRUE(dialog.editor().widget()->isVisible());
                            EXPECT_FALSE(dialog.swatch().widget()->isVisible());
                            EXPECT_EQ(dialog.editor().labelText(), "RGB");
                            grab(dialog, "color_dialog_entry.png");
                            // A mode command closes the strip.
                            command(dialog, 33550);
                        },
                        [&] {
                            EXPECT_FALSE(dialog.editMode());
                            // The mode commands count from 33538, so 33550 is mode 12. The choice
                            // goes into the settings as well as the dialog.
                            EXPECT_EQ(dialog.colorSpaceMode(), 12u);
                            EXPECT_EQ(settings.colorSpaceMode.get(), 12);
                            EXPECT_TRUE(dialog.spaceBar().toolBar()->actions().at(8)->isChecked());
                            // A drag on the picker compares; its end takes the new colour.
                            dialog.picker().OnLButtonDown(MK_LBUTTON, {20, 20});
                            // The press updates the swatch at once, while the end of the drag
                            // reaches the dialog as a posted message, so that is checked in the
                            // next step.
                            EXPECT_TRUE(dialog.swatch().comparing());
                            dialog.picker().OnLButtonUp(0, {20, 20});
                        },
                        [&] {
                            EXPECT_FALSE(dialog.swatch().comparing());
                            // A value confirmed in the strip closes it.
                            dialog.swatch().OnMouseMove(0, {5, 25});
                            dialog.swatch().OnLButtonDown(MK_LBUTTON, {5, 25});
                            dialog.swatch().OnLButtonUp(0, {5, 25});
                        },
                        [&] {
                            ASSERT_TRUE(dialog.editMode());
                            EXPECT_EQ(dialog.editor().labelText(), "HSL");
                            // For HSL 120, 100 %, 40 % the chroma is (1 - |2 * 0.4 - 1|) * 1 =
                            // 0.8, so green is 0.4 + 0.8 / 2 = 0.8, or 204, and red and blue are
                            // 0.
                            dialog.editor().setFieldText(0, QStringLiteral("120"));
                            dialog.editor().setFieldText(1, QStringLiteral("100"));
                            dialog.editor().setFieldText(2, QStringLiteral("40"));
                            dialog.editor().Confirm();
                        },
                        [&] {
                            EXPECT_FALSE(dialog.editMode());
                            ok(dialog);
                        },
                    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetColor(), SIMD::Bgr24u::fromRgb(0, 204, 0));
}

TEST_F(ColorDialog, TheBarStandsBelowRightOrLeftOfThePicker)
{
    CColorPaletteDlg dialog(nullptr);
    dialog.SetColor(SIMD::Bgr24u::fromRgb(30, 160, 90));
    dialog.HideNameField();
    struct RadioUI : CCmdUI {
        void Enable(bool on) override { enabled = on; }
        void SetRadio(bool on) override { radio = on; }
        bool enabled = false;
        bool radio = false;
    };
    auto marked = [&](UINT id) {
        RadioUI ui;
        ui.m_nID = id;
        // This is the way the framework asks for a command's state. A true result means that a
        // handler was found; the radio mark tells the bar position in force.
        EXPECT_TRUE(dialog.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        EXPECT_TRUE(ui.enabled);
        return ui.radio;
    };
    QRect picker, bar;
    auto take = [&] {
        picker = dialog.picker().widget()->geometry();
        bar = dialog.colorBar().widget()->geometry();
    };
    const std::intptr_t result = run(dialog, {
                                                 [&] {
                                                     take();
                                                     // QRect::bottom() is the last row inside, top +
                                                     // height - 1, so the + 1 means that the two windows
                                                     // touch with no gap: a picker of rows 0 to 99 has
                                                     // its bar at 100.
                                                     EXPECT_EQ(bar.top(), picker.bottom() + 1) << "below at first";
                                                     EXPECT_GT(bar.width(), bar.height());
                                                     EXPECT_TRUE(marked(33559));
                                                     command(dialog, 33561);
                                                 },
                                                 [&] {
                                                     take();
                                                     EXPECT_EQ(bar.left(), picker.right() + 1) << "right of the picker";
                                                     EXPECT_GT(bar.height(), bar.width());
                                                     // The stored number does not follow the order of the
                                                     // commands: 33559 below is 0, 33561 right is 1 and
                                                     // 33560 left is 2. The colour pane's tests pair
                                                     // 33560 with 1, so the two numberings must not be
                                                     // mixed.
                                                     EXPECT_EQ(settings.barPosition.get(), 1);
                                                     EXPECT_TRUE(marked(33561));
                                                     EXPECT_FALSE(marked(33559));
                                                     grab(dialog, "color_dialog_bar_right.png");
                                                     command(dialog, 33560);
                                                 },
                                                 [&] {
                                                     take();
                                                     EXPECT_EQ(picker.left(), bar.right() + 1) << "left of the picker";
                                                     EXPECT_EQ(settings.barPosition.get(), 2);
                                                     command(dialog, 33559);
                                                 },
                                                 [&] {
                                                     take();
                                                     EXPECT_EQ(bar.top(), picker.bottom() + 1);
                                                     EXPECT_EQ(settings.barPosition.get(), 0);
                                                     ok(dialog);
                                                 },
                                             });
    EXPECT_EQ(result, IDOK);
}

// A colour window that cannot be made fails the dialog's creation: the
// dialog never shows, and DoModal says so.
TEST_F(ColorDialog, AChildThatCannotBeMadeFailsTheDialogsCreation)
{
    struct Case {
        const char* child;
        UINT id;
    };
    const Case cases[] = {{"colour-space bar", 3234}, {"colour editor", 3236}, {"swatch", 3235},
                          {"picker", 3238},           {"colour bar", 3237},    {"grey-scale picker", 3239}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        // Returning false makes the creation of the window with this id fail; the others are made
        // as usual.
        const AfxWindowCreationHook before = AfxSetWindowCreationHook([&](const CWnd&, UINT id) { return id != c.id; });
        bool shown = false;
        {
            // This scope destroys the dialog while the hook is still set, and keeps it alive for
            // processEvents() below: if DoModal() gave up before its loop ran, the timer fires
            // there, and its lambda holds a reference to the dialog.
            CColorPaletteDlg dialog(nullptr);
            // A shown dialog is closed again, as a user would try to; its
            // mode command lays out the windows it has.
            QTimer::singleShot(0, [&] {
                // After a failed creation there may be no widget, so that is tested before its
                // visibility.
                if (!dialog.widget() || !dialog.widget()->isVisible())
                    return;
                shown = true;
                command(dialog, ID_COLOR_PICKER_GRAYSCALE);
                // Without this a dialog shown by mistake would keep DoModal() from returning and
                // the test would hang.
                dialog.PostMessage(WM_COMMAND, IDCANCEL, 0);
            });
            // -1 is the modal result for a dialog that could not be created, distinct from IDOK
            // and IDCANCEL.
            EXPECT_EQ(dialog.DoModal(), -1);
            QCoreApplication::processEvents();
        }
        AfxSetWindowCreationHook(before);
        EXPECT_FALSE(shown);
    }
}

} // namespace
} // namespace Kestrova
