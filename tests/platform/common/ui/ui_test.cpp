// common's user-interface bases: the pointer calls of UiAppEx from
// synthesised tablet events, the file dialogs through their hook, linked
// number fields, the ready-made dialogs, and the font settings.
#include "afx/d2d/text_format.h"
#include "afx/dlg/property_sheet.h"
#include "afx/wnd/context_menu.h"
#include "afx/wnd/menu.h"
#include "common/app/app_base.h"
#include "common/error/error_ids.h"
#include "common/os/font.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "common/ui/ready_dialogs.h"
#include "common/ui/ui_bases.h"

#include "platform/afx/support/afx_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointingDevice>
#include <QPushButton>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Kestrova;

namespace {

// Records the pen samples of each update message, one inner vector per message, so a test can
// check both how many messages came and what they held.
struct PenView : CWnd {
    std::vector<std::vector<POINTER_PEN_INFO>> histories;
    bool OnPointerUpdate(UINT id) override
    {
        UINT count = 0;
        // Called twice: with no buffer it reports the number of samples in count, and the second
        // call fills a buffer of that size. The buffer must be sized between the two.
        EXPECT_TRUE(UiAppEx::GetPointerPenInfoHistory(id, &count, nullptr));
        std::vector<POINTER_PEN_INFO> infos(count);
        EXPECT_TRUE(UiAppEx::GetPointerPenInfoHistory(id, &count, infos.data()));
        histories.push_back(infos);
        return true;
    }
};

} // namespace

TEST(UiAppExPointer, PressureTiltEraserAndHistoryInOrder)
{
    AfxTest::ThreadScope scope;
    PenView view;
    auto* widget = new QWidget;
    widget->resize(300, 200);
    ASSERT_TRUE(view.CreateEx(widget));
    widget->show();
    EXPECT_TRUE(UiAppEx::HasPointerFunc());
    // 5151 is the device's system id, and the pointer functions below are asked about the pen by
    // that same number.
    QPointingDevice pen(QStringLiteral("ui pen"), 5151, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure, 1, 3);
    // Sends one tablet event straight to the widget. The accepted flag is cleared first, so
    // finding it set afterwards shows that the event was handled.
    const auto send = [&](QEvent::Type type, QPointF local, qreal pressure, float tiltX = 0) {
        QTabletEvent event(type, &pen, local, widget->mapToGlobal(local), pressure, tiltX, 0, 0, 0, 0, Qt::NoModifier,
                           Qt::LeftButton, Qt::LeftButton);
        // Every event sits at the same stack address, as Qt's own do.
        event.setAccepted(false);
        QApplication::sendEvent(widget, &event);
        EXPECT_TRUE(event.isAccepted());
    };
    send(QEvent::TabletPress, {10, 10}, 0.25, 45);
    POINTER_INPUT_TYPE type{};
    ASSERT_TRUE(UiAppEx::GetPointerType(5151, &type));
    EXPECT_EQ(type, PT_PEN);
    POINTER_PEN_INFO info;
    ASSERT_TRUE(UiAppEx::GetPointerPenInfo(5151, &info));
    // Pressure is scaled from 0..1 to 0..1024: 0.25 * 1024 = 256.
    EXPECT_EQ(info.pressure, 256u);
    EXPECT_EQ(info.tiltX, 45);
    const qreal ratio = widget->devicePixelRatioF();
    // Pixel positions are device pixels, while the event is in Qt's logical ones, hence the
    // factor. At a ratio of 1.5 the point (10, 10) becomes (15, 15).
    EXPECT_EQ(info.ptPixelLocation, (CPoint{int(10 * ratio), int(10 * ratio)}));
    EXPECT_EQ(info.ptHimetricLocation, UiAppEx::himetricOf(info.ptScreenLocation));

    // Moves: one sample per message, newest first; a pressure above 1 is
    // kept at 1024; a sample without a finite position is dropped.
    send(QEvent::TabletMove, {20, 12}, 1.5);
    send(QEvent::TabletMove, {30, 14}, 0.5);
    send(QEvent::TabletMove, {std::numeric_limits<qreal>::quiet_NaN(), 12}, 0.5);
    // Three moves were sent but two are recorded: the one with a NaN position never reaches
    // OnPointerUpdate, and the press is not an update.
    ASSERT_EQ(view.histories.size(), 2u);
    ASSERT_EQ(view.histories[0].size(), 1u);
    EXPECT_EQ(view.histories[0][0].pressure, 1024u);
    // 0.5 * 1024 = 512. The second message holds the second move, so messages keep the order of
    // sending.
    EXPECT_EQ(view.histories[1][0].pressure, 512u);
    EXPECT_EQ(view.histories[1][0].ptPixelLocation.x, int(30 * ratio));

    QPointingDevice eraser(QStringLiteral("ui eraser"), 5152, QInputDevice::DeviceType::Stylus,
                           QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Pressure, 1, 3);
    // Built by hand because send() is tied to the pen device.
    QTabletEvent erase(QEvent::TabletPress, &eraser, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), 1.0, 0, 0, 0, 0,
                       0, Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(widget, &erase);
    ASSERT_TRUE(UiAppEx::GetPointerPenInfo(5152, &info));
    // Both flags must be set. The mask leaves any other flag bits out of the comparison.
    EXPECT_EQ(info.penFlags & (PEN_FLAG_ERASER | PEN_FLAG_INVERTED), PEN_FLAG_ERASER | PEN_FLAG_INVERTED);
    // No event has come from a device numbered 999, so there is no state to report.
    EXPECT_FALSE(UiAppEx::GetPointerPenInfo(999, &info));

    RECT device{}, display{};
    ASSERT_TRUE(UiAppEx::GetPointerDeviceRects(&device, &display));
    EXPECT_GT(device.right, device.left);
    EXPECT_GT(display.right, display.left);
    view.DestroyWindow();
}

TEST(FileDialogs, AnswerThroughTheHookAndRememberTheChoice)
{
    Property::FileDialogSection section(QStringLiteral("Test/Images"),
                                        QStringLiteral("PNG (*.png);;TIFF (*.tif *.tiff);;すべて (*)"),
                                        QStringLiteral("png;tif"));
    std::vector<Dialog::FileRequest> asked;
    // The hook captures this variable by reference, so assigning it anew before a call decides
    // what the next dialog answers. It holds the chosen paths and the index of the chosen filter.
    // The test works on path strings and creates none of these files.
    std::optional<Dialog::FileAnswer> answer = Dialog::FileAnswer{{QStringLiteral("/tmp/cuts/a/b.tif")}, 1};
    Dialog::setFileDialogHook([&](const Dialog::FileRequest& r) {
        asked.push_back(r);
        return answer;
    });
    fos::wpath_class path;
    ASSERT_TRUE(Dialog::openFile(path, section, QStringLiteral("開く"), nullptr));
    EXPECT_EQ(path.toQString(), QStringLiteral("/tmp/cuts/a/b.tif"));
    // After a file is chosen the section keeps its parent folder, and the filter index along with
    // it.
    EXPECT_EQ(section.folder.get().toQString(), QStringLiteral("/tmp/cuts/a"));
    EXPECT_EQ(section.filterIndex.get(), 1);
    // The filter string is split at ";;", which gives PNG, TIFF and the entry for all files.
    EXPECT_EQ(asked.back().filters.size(), 3);

    // Save adds the default extension; the next dialog starts in the remembered folder.
    answer = Dialog::FileAnswer{{QStringLiteral("/tmp/cuts/new")}, 0};
    ASSERT_TRUE(Dialog::saveFile(path, section, QStringLiteral("保存"), nullptr));
    EXPECT_EQ(path.toQString(), QStringLiteral("/tmp/cuts/new.png"));
    // The folder comes from the earlier open dialog, as the request is made before the new answer
    // is known.
    EXPECT_EQ(asked.back().folder, QStringLiteral("/tmp/cuts/a"));
    EXPECT_EQ(asked.back().kind, Dialog::FileRequest::Kind::Save);

    answer = Dialog::FileAnswer{{QStringLiteral("/tmp/x1.png"), QStringLiteral("/tmp/x2.png")}, 0};
    std::vector<fos::wpath_class> many;
    // The overload that takes a vector returns both paths of the answer.
    ASSERT_TRUE(Dialog::openFile(many, section, QStringLiteral("開く"), nullptr));
    EXPECT_EQ(many.size(), 2u);

    answer = Dialog::FileAnswer{{QStringLiteral("/tmp/not-yet-there.png")}, 0};
    ASSERT_TRUE(Dialog::linkFile(path, section, QStringLiteral("リンク"), nullptr));
    EXPECT_EQ(asked.back().kind, Dialog::FileRequest::Kind::Link);

    answer = Dialog::FileAnswer{{QStringLiteral("/tmp/cuts")}, 0};
    fos::wpath_class folder;
    ASSERT_TRUE(Dialog::openFolder(folder, section, QStringLiteral("フォルダー"), nullptr));
    // For a folder dialog the chosen folder itself is remembered, not its parent as with a file.
    EXPECT_EQ(section.folder.get().toQString(), QStringLiteral("/tmp/cuts"));

    answer = std::nullopt; // cancel: nothing changes
    // A marker value: it must still be there after the cancelled call, which shows that the output
    // is left untouched on false.
    path = fos::wpath_class(QStringLiteral("/kept"));
    EXPECT_FALSE(Dialog::openFile(path, section, QStringLiteral("開く"), nullptr));
    EXPECT_EQ(path.toQString(), QStringLiteral("/kept"));
    // The hook refers to local variables, so it has to be removed before they go out of scope.
    Dialog::setFileDialogHook(nullptr);
    // The dot in the folder name a.b is no suffix; what counts is the last part, c, which has
    // none.
    EXPECT_EQ(Dialog::withDefaultExtension(QStringLiteral("a.b/c"), QStringLiteral(".png")),
              QStringLiteral("a.b/c.png"));
}

// A name past 255 bytes (of one-byte or of three-byte characters, which
// Qt's own check counts as one each) is explained under the name field of
// the dialogs that take a new name; shorter ones are not.
TEST(FileDialogs, ANameTooLongIsExplainedUnderTheNameField)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto kind : {Dialog::FileRequest::Kind::Save, Dialog::FileRequest::Kind::Link}) {
        Dialog::FileRequest request;
        request.kind = kind;
        request.folder = folder.path();
        const std::unique_ptr<QFileDialog> dialog = Dialog::makeFileDialog(request, nullptr);
        dialog->show();
        // Both widgets are found by object name. fileNameEdit is the name Qt gives the field in
        // its own widget dialog, so this relies on that dialog and not on one drawn by the
        // desktop.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* why = dialog->findChild<QLabel*>(QStringLiteral("fileNameTooLong"));
        ASSERT_TRUE(edit && why);
        struct Case {
            QString name;
            bool tooLong;
        };
        // The limit counts UTF-8 bytes in one part of a path. U+753B takes three, so 85 of them
        // make 255 and still fit. In the last two rows the overlong part is once the file name and
        // once the folder, and either is enough.
        const Case cases[] = {
            {QString(255, u'a'), false},
            {QString(256, u'a'), true},
            {QString(85, u'\u753b'), false},
            {QString(86, u'\u753b'), true}, // 258 bytes in 86 characters
            {QStringLiteral("sub/") + QString(300, u'a'), true},
            {QString(300, u'a') + QStringLiteral("/name.png"), true},
        };
        for (const Case& c : cases) {
            edit->setText(c.name);
            QApplication::processEvents();
            // isVisible() is false for a child of a hidden window, so the dialog has to be shown
            // before this can tell the cases apart.
            EXPECT_EQ(why->isVisible(), c.tooLong) << c.name.size();
        }
        // The last case leaves the message showing; its wording must be the string table's entry
        // for this error.
        EXPECT_EQ(why->text(), LoadStringToWstr(ErrorText::fileNameTooLong));
    }
}

// A folder path typed into the folder dialog's field (its completer lists
// the folders that begin so): the first click on the accept button
// chooses the folder, through Qt's input path, whether the completer's
// list is open or not.
TEST(FileDialogs, TheFirstClickOnChooseTakesATypedFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // cut-a and cut-b begin alike, so the completer has more than one folder to tell apart while
    // the name is typed.
    for (const char* name : {"cut-a", "cut-b", "other"})
        ASSERT_TRUE(QDir(root.path()).mkdir(QString::fromLatin1(name)));
    // With the slash typed, cut-a/ asks for folders inside cut-a. It is empty, so the list has
    // nothing to offer and stays closed.
    struct Case {
        const char* what;
        QString typed;
        QString chosen;
        bool listed; // the completer's list is open at the click
    } const cases[] = {
        {"a folder name", QStringLiteral("cut-b"), root.path() + QStringLiteral("/cut-b"), true},
        {"a folder name with its slash", QStringLiteral("cut-a/"), root.path() + QStringLiteral("/cut-a"), false},
        {"a whole path", root.path() + QStringLiteral("/other"), root.path() + QStringLiteral("/other"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog::FileRequest request;
        request.kind = Dialog::FileRequest::Kind::Folder;
        request.folder = root.path();
        const std::unique_ptr<QFileDialog> dialog = Dialog::makeFileDialog(request, nullptr);
        dialog->resize(640, 420);
        // open() returns at once, unlike exec(), so the test can go on to type and click while the
        // dialog is up.
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(edit && box);
        QPushButton* choose = box->button(QDialogButtonBox::Open);
        ASSERT_NE(choose, nullptr);
        ASSERT_NE(edit->completer(), nullptr);
        // The list is a popup with a window of its own. While it is open it takes the mouse, which
        // is why a click on the button can be lost to closing it.
        const QWidget* list = edit->completer()->popup();
        // The listing the completer reads arrives from a worker thread.
        QTest::qWait(100);
        // QLineEdit connects its completer when it gains the focus, so this must come before the
        // typing.
        edit->setFocus();
        QTest::keyClicks(edit, c.typed);
        if (c.listed) {
            // Waits until the list is really open, for up to five seconds; clicking earlier would
            // test the other case.
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
        } else {
            QTest::qWait(100);
            // That something does not appear cannot be waited for, so the test gives the list a
            // fixed time and then looks.
            ASSERT_FALSE(list->isVisible());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return choose->isEnabled(); }, 5000));
        QWindow* window = dialog->windowHandle();
        // The same point is needed twice: relative to the dialog's window for the event's local
        // position, and on the screen for its global one.
        const QPoint at = choose->mapTo(dialog.get(), choose->rect().center());
        const QPoint global = dialog->mapToGlobal(at);
        // The window system's pointer where the click is: the moves it
        // reports once the list lets the pointer go agree with the click.
        QCursor::setPos(global);
        QApplication::processEvents();
        // A quick click: the window system has queued the release before
        // the press is handled.
        ulong stamp = 5000;
        // Gives the button state after each event, as a window system does: left held for the
        // press, none for the release. The stamps are 5050 and 5100, so the click lasts 50 ms.
        for (const auto& [buttons, type] : {std::pair{Qt::MouseButtons(Qt::LeftButton), QEvent::MouseButtonPress},
                                            std::pair{Qt::MouseButtons(Qt::NoButton), QEvent::MouseButtonRelease}})
            QWindowSystemInterface::handleMouseEvent(window, stamp += 50, QPointF(at), QPointF(global), buttons,
                                                     Qt::LeftButton, type);
        QApplication::processEvents();
        QTest::qWait(50);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << "the first click was not taken";
        EXPECT_FALSE(dialog->isVisible());
        // After a missed click the selected files would say nothing about the typed name, so they
        // are skipped and the loop goes on with the next case.
        if (dialog->result() == QDialog::Accepted) {
            ASSERT_EQ(dialog->selectedFiles().size(), 1);
            // cleanPath() drops a closing slash, so a choice returned as cut-a/ still equals the
            // expected path.
            EXPECT_EQ(QDir::cleanPath(dialog->selectedFiles().front()), c.chosen);
        }
        dialog->close();
    }
}

TEST(NumberEdit, RangesAndLinkedFields)
{
    // The values are: whole numbers or not, smallest, largest, and number of decimals.
    const NumberRange integer{true, 1, 1000, 0}, real{false, 0.5, 4, 2};
    // parse() ignores blanks around the number but refuses what does not fit: 0 is below 1, and
    // 2.5 is not whole. It returns nullopt then and does not move the value into the range.
    EXPECT_EQ(integer.parse(QStringLiteral(" 20 ")), 20.0);
    EXPECT_EQ(integer.parse(QStringLiteral("0")), std::nullopt);
    EXPECT_EQ(integer.parse(QStringLiteral("2.5")), std::nullopt);
    EXPECT_EQ(real.parse(QStringLiteral("1.25")), 1.25);
    EXPECT_EQ(real.parse(QStringLiteral("1,25")), std::nullopt);
    // format() differs from parse() here: 9 is moved to the upper limit 4. Two decimals are the
    // most it writes, and closing zeros are left off, so 1.5 does not become 1.50.
    EXPECT_EQ(real.format(9), QStringLiteral("4"));
    EXPECT_EQ(real.format(1.5), QStringLiteral("1.5"));

    AfxTest::ThreadScope scope;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(new QWidget));
    auto w = CEdit::make(QString(), &host, 1), h = CEdit::make(QString(), &host, 2);
    NumberEdit width, height;
    width.attach(w.get());
    height.attach(h.get());
    width.setIntegerRange(1, 4000);
    height.setIntegerRange(1, 4000);
    // The fields are linked in both directions, each with the inverse of the other's formula: 1920
    // * 9 / 16 = 1080, and 720 * 16 / 9 = 1280.
    width.link(&height, [](double v) { return v * 9 / 16; });
    height.link(&width, [](double v) { return v * 16 / 9; });
    w->edit()->setText(QStringLiteral("1920"));
    // setText() does not emit textEdited, which Qt keeps for changes by the user, so the test
    // emits it by hand to stand for typing.
    Q_EMIT w->edit()->textEdited(w->edit()->text());
    EXPECT_EQ(h->edit()->text(), QStringLiteral("1080"));
    h->edit()->setText(QStringLiteral("720"));
    Q_EMIT h->edit()->textEdited(h->edit()->text());
    EXPECT_EQ(w->edit()->text(), QStringLiteral("1280"));
    w->edit()->setText(QStringLiteral("99999")); // out of range: the link stays quiet
    Q_EMIT w->edit()->textEdited(w->edit()->text());
    // 99999 lies beyond 4000, so the height keeps the 720 typed before instead of a value worked
    // out from a refused width.
    EXPECT_EQ(h->edit()->text(), QStringLiteral("720"));
    // The edits go before their parent window is destroyed.
    w.reset();
    h.reset();
    host.DestroyWindow();
}

TEST(ReadyDialogs, LineAddAndSelectResizeThroughTheirHooks)
{
    AfxTest::ThreadScope scope;
    // Replaces the colour dialog. The title tells the two buttons apart: the line colour's title
    // gives (10, 20, 30), and another title gives (200, 0, 0), so swapped buttons would show in
    // the results.
    LineAddDlg::setColorChooser([](SIMD::Bgr24u, const QString& title) -> std::optional<SIMD::Bgr24u> {
        return title == QStringLiteral("線の色") ? SIMD::Bgr24u::fromRgb(10, 20, 30) : SIMD::Bgr24u::fromRgb(200, 0, 0);
    });
    LineAddDlg line;
    // DoModal() does not return until the dialog closes, so the clicks are set up beforehand and
    // run from the timer inside its event loop.
    QTimer::singleShot(20, [&] {
        line.item<CButton>(LineAddDlg::IDC_LINE_COLOR)->button()->click();
        line.item<CButton>(LineAddDlg::IDC_ERASE_COLOR)->button()->click();
        line.deliver(WM_COMMAND, IDOK, 0, nullptr);
    });
    EXPECT_EQ(line.DoModal(), IDOK);
    EXPECT_EQ(line.lineColor, SIMD::Bgr24u::fromRgb(10, 20, 30));
    EXPECT_EQ(line.eraseColor, SIMD::Bgr24u::fromRgb(200, 0, 0));
    // The chooser is set for the class and not for this one dialog, so it is taken away again for
    // later users.
    LineAddDlg::setColorChooser(nullptr);

    // Answers message boxes at once, so that none can hold up the run while the dialog is driven
    // by the timer.
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
    SelectResizeDlg resize;
    resize.setPixel(3);
    resize.setExpand(true);
    // Counts timer ticks. Tick 0 enters a bad value and tick 1 a good one; later ticks do nothing.
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* edit = resize.item<CEdit>(SelectResizeDlg::IDC_PIXEL)->edit();
        if (step == 0) {
            EXPECT_EQ(edit->text(), QStringLiteral("3"));
            edit->setText(QStringLiteral("0")); // below the range: refused, the dialog stays
            resize.CheckDlgButton(SelectResizeDlg::IDC_EXPAND, BST_UNCHECKED);
            resize.CheckDlgButton(SelectResizeDlg::IDC_SHRINK, BST_CHECKED);
            resize.deliver(WM_COMMAND, IDOK, 0, nullptr);
        } else if (step == 1) {
            // Reaching this step shows that OK with 0 did not close the dialog. Had it closed, the
            // result below could not be 12.
            edit->setText(QStringLiteral("12"));
            resize.deliver(WM_COMMAND, IDOK, 0, nullptr);
        }
        ++step;
    });
    driver.start(10);
    EXPECT_EQ(resize.DoModal(), IDOK);
    AfxSetMessageBoxHook(nullptr);
    EXPECT_EQ(resize.GetPixel(), 12);
    // Expand was set before the dialog opened, so false here shows that the choice made in the
    // dialog was taken over.
    EXPECT_FALSE(resize.IsExpand());
}

TEST(Fonts, DefaultsHaveJapaneseAndDialogsTakeTheirRegisteredFont)
{
    OS::Font::SetDefaultFonts();
    EXPECT_FALSE(OS::Font::g_regularName.empty());
    // A face that does not exist must not be passed on; the fallback is the family known to have
    // Japanese characters.
    EXPECT_EQ(OS::Font::faceWithJapanese(QStringLiteral("No Such Face 987")), CD2DTextFormat::cjkFamily());
    OS::Font::g_dialogPoint = 11;
    // Setting g_dialogPoint alone changes no font. UpdateFonts() builds them from the current
    // settings and hands the new one to CDialog as its default.
    OS::Font::UpdateFonts();
    EXPECT_EQ(OS::Font::g_dialog.pointSize(), 11);
    EXPECT_EQ(CDialog::defaultFont(), OS::Font::g_dialog);
    // In Windows font descriptions a negative height means the height of the characters, without
    // the extra line space, and that sign is kept here.
    EXPECT_LT(OS::Font::g_regularHeight, 0);
    EXPECT_TRUE(OS::Font::libraryFonts().bold.bold());
    QString face;
    int point = 0;
    ASSERT_TRUE(OS::Font::GetPageFont(face, point, true));
    EXPECT_EQ(point, 11);

    SelectResizeDlg dialog;
    // The font is recorded for this dialog object, even though no window has been created for it,
    // and stays recorded until ForgetDialogFont() is called.
    OS::Font::SetDialogFont(&dialog, OS::Font::g_regularName, 14);
    ASSERT_TRUE(CDialog::registeredFont(&dialog).has_value());
    EXPECT_EQ(CDialog::registeredFont(&dialog)->pointSize(), 14);
    OS::Font::ForgetDialogFont(&dialog);
    EXPECT_FALSE(CDialog::registeredFont(&dialog).has_value());
    OS::Font::SetDialogFont(nullptr, L"x", 9); // nothing happens
}

// Property pages take the dialog font; without a dialog face or size, the
// desktop's font.
TEST(Fonts, PagesTakeTheDialogFontOrTheDesktopsWithoutOne)
{
    // The face and size are shared by the whole process, so they are kept here and put back at the
    // end. UpdateFonts() has to follow there too, as the fonts already built would otherwise stay.
    const std::wstring keptName = OS::Font::g_dialogName;
    const int keptPoint = OS::Font::g_dialogPoint;
    OS::Font::SetDefaultFonts();
    const std::wstring face = OS::Font::g_dialogName;
    struct Case {
        std::wstring name;
        int point;
        bool dialogFont;
    };
    // A page takes the dialog font if both a face and a size are set; the second row lacks the
    // size and the third the face.
    const Case cases[] = {{face, 13, true}, {face, 0, false}, {L"", 13, false}};
    for (const Case& c : cases) {
        OS::Font::g_dialogName = c.name;
        OS::Font::g_dialogPoint = c.point;
        QString pageFace;
        int pagePoint = 0;
        // Asked before the rebuild, while the settings of this case are still in place.
        EXPECT_EQ(OS::Font::GetPageFont(pageFace, pagePoint, false), c.dialogFont) << c.point;
        // The rebuild itself fills an empty name from the desktop.
        OS::Font::g_dialogName = face;
        OS::Font::UpdateFonts();
        if (c.dialogFont) {
            EXPECT_EQ(CPropertyPage::pageFont().pointSize(), 13);
            EXPECT_EQ(CPropertyPage::pageFont().family(), QString::fromStdWString(face));
        } else if (c.point == 0) {
            // The case with an empty name has no check of pageFont(): its name was put back before
            // the rebuild, so the rebuilt font says nothing about a missing face.
            EXPECT_EQ(CPropertyPage::pageFont(), QApplication::font()) << "not a font of 0 points";
        }
    }
    OS::Font::g_dialogName = keptName;
    OS::Font::g_dialogPoint = keptPoint;
    OS::Font::UpdateFonts();
}

namespace {
// Keeps the numbers of the commands it receives. The number is the low 16 bits of wParam, and
// returning true marks the command as handled.
struct CommandSink : CWnd {
    std::vector<UINT> commands;
    bool OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(wParam & 0xFFFF));
        return true;
    }
};
} // namespace

TEST(PopupMenus, TheChosenCommandGoesToTheWindowOrIsAnswered)
{
    AfxTest::ThreadScope scope;
    CommandSink sink;
    ASSERT_TRUE(sink.CreateEx(new QWidget));
    CMenu menu;
    menu.AppendMenu(0, 40001, QStringLiteral("切り取り"));
    menu.AppendMenu(0, 40002, QStringLiteral("コピー"));
    bool shownWhileTracking = false;
    // Stands in for showing the menu: it returns the number of the second item, 40002, as if the
    // user had chosen it. It also notes whether the tracking state is on during the call, since
    // that state is off before it.
    AppBase::setPopupMenuHook([&](CMenu& m, CPoint at) {
        shownWhileTracking = AppBase::IsTrackPopupMenu();
        EXPECT_EQ(at, (CPoint{30, 40}));
        return m.GetMenuItemID(1);
    });
    EXPECT_FALSE(AppBase::IsTrackPopupMenu());
    EXPECT_EQ(AppBase::TrackPopupMenu(menu, {30, 40}, &sink), 40002u);
    EXPECT_TRUE(shownWhileTracking);
    // The command need not have arrived when TrackPopupMenu() returns, so messages are run until
    // the window has it.
    EXPECT_TRUE(AfxTest::runUntil([&] { return !sink.commands.empty(); }));
    EXPECT_EQ(sink.commands, (std::vector<UINT>{40002}));
    // TPM_RETURNCMD only answers.
    EXPECT_EQ(AppBase::TrackPopupMenu(menu, {30, 40}, &sink, 0x0100), 40002u);
    // Gives a wrongly sent command time to arrive; counting at once could miss it.
    AfxTest::runFor(30);
    EXPECT_EQ(sink.commands.size(), 1u);
    // The tab menu keeps only the group items the allowed bits permit.
    CMenu tabMenu;
    for (UINT id : {57603u, 57602u, 36625u, 36626u, 36629u, 36630u, 36627u, 36628u})
        tabMenu.AppendMenu(0, id, QString::number(id));
    // Items that are not allowed are removed, not disabled: of the eight added, 36626, 36627 and
    // 36628 are gone, and the rest keep their order.
    AppBase::applyTabMenuAllowedItems(tabMenu, 1 | 8);
    std::vector<UINT> kept;
    for (UINT i = 0; i < tabMenu.GetMenuItemCount(); ++i)
        kept.push_back(tabMenu.GetMenuItemID(i));
    EXPECT_EQ(kept, (std::vector<UINT>{57603, 57602, 36625, 36629, 36630}));
    // The sort items the flags refuse are disabled, the whole-group items
    // too for a group of one tab.
    CMenu groupMenu;
    for (UINT id : {57602u, 36624u, 36631u, 36632u, 36634u, 36635u, 36636u, 36637u, 36638u, 36639u})
        groupMenu.AppendMenu(0, id, QString::number(id));
    // Lists the numbers of the enabled items. The position in the CMenu is used as the index into
    // the Qt menu's actions, so the two must run in step.
    const auto enabled = [&] {
        std::vector<UINT> ids;
        for (UINT i = 0; i < groupMenu.GetMenuItemCount(); ++i)
            if (groupMenu.menu()->actions()[qsizetype(i)]->isEnabled())
                ids.push_back(groupMenu.GetMenuItemID(i));
        return ids;
    };
    MDITabMenuFlags flags;
    flags.tabCount = 3;
    // Just two sort entries are allowed, at indexes 1 and 4, so 36634, 36636, 36637 and 36639 must
    // come out disabled.
    flags.sortable[1] = flags.sortable[4] = 1;
    flags.moreThanOneTab = 1;
    AppBase::applyTabMenuFlags(groupMenu, flags);
    EXPECT_EQ(enabled(), (std::vector<UINT>{57602, 36624, 36631, 36632, 36635, 36638}));
    // The same menu is used again, so items enabled by the first call must be turned off by this
    // one. With one tab and no flags set, 57602 alone remains.
    AppBase::applyTabMenuFlags(groupMenu, MDITabMenuFlags{1, {}, 0});
    EXPECT_EQ(enabled(), (std::vector<UINT>{57602}));
    // Named menus of the context-menu manager: the application's one keeps
    // its menus for the process, so the names are tried on a new one.
    EXPECT_EQ(UiAppEx::GetContextMenuManager(), &AfxGetContextMenuManager());
    CContextMenuManager fresh;
    CContextMenuManager* manager = &fresh;
    EXPECT_TRUE(manager->AddMenu(QStringLiteral("03. → MDI タブ"), 298));
    // Names and numbers must both be unique: the known name with a new number is refused here, and
    // a new name with the known number next.
    EXPECT_FALSE(manager->AddMenu(QStringLiteral("03. → MDI タブ"), 300));
    EXPECT_FALSE(manager->AddMenu(QStringLiteral("other"), 298));
    EXPECT_EQ(manager->GetMenuByName(QStringLiteral("03. → MDI タブ")), 298u);
    // 0 means that no menu has this name.
    EXPECT_EQ(manager->GetMenuByName(QStringLiteral("none")), 0u);
    // A menu the resources do not have shows nothing.
    EXPECT_EQ(AppBase::ShowPopupMenu(65000, {0, 0}, &sink), 0u);
    AppBase::setPopupMenuHook(nullptr);

    // The program's toolbar keeps its numbers; whitening lays images over white.
    ToolBarBase bar(1001, 1002, 1003, 1004, 1);
    // Five different numbers went in, so a getter that returned its neighbour's value would show.
    EXPECT_EQ(bar.GetIDR(), 1001u);
    EXPECT_EQ(bar.GetIDB(), 1002u);
    EXPECT_EQ(bar.GetIDW(), 1003u);
    EXPECT_EQ(bar.GetIDV(), 1004u);
    EXPECT_EQ(bar.GetFlag(), 1u);
    // One row covers the cases: clear, opaque, and half-clear black. Clear becomes white and
    // opaque stays as it is.
    QImage strip(4, 1, QImage::Format_ARGB32_Premultiplied);
    strip.setPixel(0, 0, 0x00000000u);
    strip.setPixel(1, 0, 0xFF102030u);
    strip.setPixel(2, 0, 0x80000000u);
    strip.setPixel(3, 0, 0x00000000u);
    ToolBarBase::whitenBackground(strip);
    EXPECT_EQ(strip.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(strip.pixel(1, 0), 0xFF102030u);
    EXPECT_EQ(qAlpha(strip.pixel(2, 0)), 255);
    // Black with alpha 128 over white leaves about 255 - 128 = 127 in each channel; the limit of
    // 140 allows for rounding.
    EXPECT_LT(qRed(strip.pixel(2, 0)), 140);
    sink.DestroyWindow();
}

TEST(DataExchange, WidePathsAndTexts)
{
    AfxTest::ThreadScope scope;
    // The dialog is described in code, with two edit fields numbered 1 and 2, so the test needs no
    // dialog resource.
    Resources::DialogTemplate t;
    t.caption = QStringLiteral("パス");
    t.rect = QRect(0, 0, 160, 40);
    t.controls.push_back({1, QStringLiteral("EDIT"), QString(), 0, {4, 4, 150, 14}, {}});
    t.controls.push_back({2, QStringLiteral("EDIT"), QString(), 0, {4, 20, 150, 14}, {}});
    struct PathDialog : UiDialog {
        using UiDialog::UiDialog;
        fos::wpath_class folder{QStringLiteral("/tmp/カット/A")};
        std::wstring title = L"題名";
        // One function serves both directions: dx tells whether the members go to the fields or
        // the fields to the members.
        void DoDataExchange(CDataExchange* dx) override
        {
            DDX_Text(dx, 1, folder);
            DDX_Text(dx, 2, title);
        }
    } d(t, nullptr);
    ASSERT_TRUE(d.Create());
    // Create() has already moved the members into the fields, without a call to UpdateData() here.
    EXPECT_EQ(d.GetDlgItemText(1), QStringLiteral("/tmp/カット/A"));
    EXPECT_EQ(d.GetDlgItemText(2), QStringLiteral("題名"));
    d.SetDlgItemText(1, QStringLiteral(" /tmp/カット/B "));
    d.SetDlgItemText(2, QStringLiteral("新しい題名"));
    // true reads the fields back into the members. The blanks typed around the path are gone
    // afterwards, and the Japanese characters come through both ways unchanged.
    ASSERT_TRUE(d.UpdateData(true));
    EXPECT_EQ(d.folder.toQString(), QStringLiteral("/tmp/カット/B"));
    EXPECT_EQ(d.title, L"新しい題名");
    d.DestroyWindow();
}
