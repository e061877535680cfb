// Dialogs from templates, data exchange both ways, a failed check keeping the
// dialog open with the focus on its control, numbers in the C locale, and a
// grabbed template dialog.
#include "afx/dlg/data_exchange.h"

#include "../support/afx_fixture.h"
#include "afx/app/winapp.h"
#include "afx/wnd/input_keys.h"
#include "support/cut_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

// Runs CDialog and its controls against templates built in memory. Dialogs opened with Create are
// filled, inspected and destroyed in line, while those run with DoModal block, so their input is
// queued on timers beforehand and acts inside the modal loop. SettingsDialog ties the template
// below to plain members through its exchange function, and BoxRecorder stands in for message
// boxes so that a failed check cannot stall a test. The tests that make windows hold a
// ThreadScope, declared first so that it outlives them. Some tests also save a picture of the
// dialog in the temporary directory.
Resources::DialogTemplate settingsTemplate()
{
    Resources::DialogTemplate t;
    t.caption = QStringLiteral("線の追加");
    t.rect = QRect(0, 0, 200, 120);
    // Rectangles are given in dialog units, not pixels, and the last field of each control stays
    // empty.
    const auto add = [&](unsigned id, const char* kind, const QString& text, QRect r, unsigned style = 0) {
        t.controls.push_back({id, QString::fromLatin1(kind), text, style, r, {}});
    };
    add(0, "STATIC", QStringLiteral("名前:"), {7, 7, 40, 10});
    add(1001, "EDIT", QString(), {50, 5, 100, 14});
    add(0, "STATIC", QStringLiteral("幅:"), {7, 25, 40, 10});
    add(1002, "EDIT", QString(), {50, 23, 40, 14});
    add(1003, "EDIT", QString(), {100, 23, 40, 14});
    add(1004, "CHECKBOX", QStringLiteral("消去色も使う"), {7, 42, 100, 10});
    add(1005, "RADIOBUTTON", QStringLiteral("左"), {7, 56, 40, 10});
    add(1006, "RADIOBUTTON", QStringLiteral("右"), {50, 56, 40, 10});
    add(1007, "COMBOBOX", QString(), {100, 54, 80, 40}, 3);
    add(1008, "SLIDER", QString(), {7, 70, 180, 14});
    add(IDOK, "DEFPUSHBUTTON", QStringLiteral("OK"), {90, 100, 50, 14});
    add(IDCANCEL, "BUTTON", QStringLiteral("キャンセル"), {145, 100, 50, 14});
    return t;
}

// The members start at values an untouched control would hardly show, so a test can tell that they
// really reached the controls.
struct SettingsDialog : CDialog {
    explicit SettingsDialog() : CDialog(settingsTemplate(), nullptr) {}
    QString name = QStringLiteral("線 1");
    int width = 3;
    double opacity = 0.5;
    bool erase = true;
    int side = 1;
    int kind = 2;
    int level = 40;
    bool OnInitDialog() override
    {
        auto* combo = item<CComboBox>(1007);
        for (const char* k : {"実線", "点線", "破線"})
            combo->AddString(QString::fromUtf8(k));
        item<CSliderCtrl>(1008)->SetRange(0, 100);
        // This comes last: kind 2 is an index into the three strings added above, and level 40 is
        // a position within the range just set.
        UpdateData(false);
        return true;
    }
    // One function serves both directions: UpdateData(false) writes the members to the controls,
    // UpdateData(true) reads them back. Each DDV check directly follows the DDX of its own member,
    // so it judges the value just read and a failure belongs to that control.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 1001, name);
        DDV_MaxChars(dx, name, 20);
        DDX_Text(dx, 1002, width);
        DDV_MinMaxInt(dx, width, 1, 100);
        DDX_Text(dx, 1003, opacity);
        DDV_MinMaxDouble(dx, opacity, 0, 1);
        DDX_Check(dx, 1004, erase);
        // Only the first button's id is passed, and side counts from it: 0 is 1005 and 1 is 1006.
        // The two must therefore keep their order in the template.
        DDX_Radio(dx, 1005, side);
        DDX_CBIndex(dx, 1007, kind);
        DDX_Slider(dx, 1008, level);
    }
};

// Keeps the text of each box raised while it lives and answers IDOK at once, so nothing waits for
// a user. The hook holds a pointer to this object, so the destructor must remove it; it sets null
// and not an earlier hook, so recorders do not nest.
struct BoxRecorder {
    std::vector<QString> texts;
    BoxRecorder()
    {
        AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            texts.push_back(text);
            return IDOK;
        });
    }
    ~BoxRecorder() { AfxSetMessageBoxHook(nullptr); }
};

// Gives the Qt line edit behind the control, so that a test can type into it without passing
// through the data exchange.
QLineEdit* editOf(CDialog& d, UINT id) { return d.item<CEdit>(id)->edit(); }

} // namespace

TEST(DialogUnits, ScaleByTheDialogFont)
{
    const DialogUnits units{7, 15};
    // Horizontal units are quarters of baseX and vertical ones eighths of baseY: x 4 * 7 / 4 = 7,
    // y 8 * 15 / 8 = 15, width 40 * 7 / 4 = 70, height 16 * 15 / 8 = 30.
    EXPECT_EQ(units.toPixels(QRect(4, 8, 40, 16)), QRect(7, 15, 70, 30));
    const DialogUnits measured = DialogUnits::of(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    // The measured size depends on the fonts of the machine, so only loose bounds hold: some
    // width, and a height greater than it.
    EXPECT_GT(measured.baseX, 2);
    EXPECT_GT(measured.baseY, measured.baseX);
}

TEST(DataExchange, NumbersReadInTheCLocale)
{
    struct Case {
        const char* text;
        std::optional<long long> integer;
        std::optional<double> real;
    };
    // nullopt means that the text is refused. Blanks around a number are accepted, a comma is no
    // decimal point whatever the system's locale, an exponent makes a real but not an integer, and
    // "inf" is refused although C's own parser reads it.
    const Case cases[] = {
        {"12", 12, 12.0},
        {" -3 ", -3, -3.0},
        {"+5", 5, 5.0},
        {"1.5", std::nullopt, 1.5},
        {"1,5", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, 1000.0},
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"12x", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::parseInteger(QString::fromLatin1(c.text)), c.integer) << c.text;
        EXPECT_EQ(NumberText::parseDouble(QString::fromLatin1(c.text)), c.real) << c.text;
    }
    // 0.1 has no exact binary form, so printing with a fixed 17 digits would give
    // 0.10000000000000001 here.
    EXPECT_EQ(NumberText::ofDouble(0.1), QStringLiteral("0.1"));
}

TEST(DataExchange, RoundTripsEveryFormBothWays)
{
    AfxTest::ThreadScope scope;
    SettingsDialog d;
    // Create runs OnInitDialog, so the members are already in the controls when it returns, and no
    // modal loop keeps the test from looking.
    ASSERT_TRUE(d.Create());
    EXPECT_EQ(editOf(d, 1001)->text(), QStringLiteral("線 1"));
    EXPECT_EQ(editOf(d, 1002)->text(), QStringLiteral("3"));
    EXPECT_EQ(editOf(d, 1003)->text(), QStringLiteral("0.5"));
    EXPECT_EQ(d.IsDlgButtonChecked(1004), BST_CHECKED);
    EXPECT_EQ(d.IsDlgButtonChecked(1006), BST_CHECKED);
    EXPECT_EQ(d.item<CComboBox>(1007)->GetCurSel(), 2);
    EXPECT_EQ(d.item<CSliderCtrl>(1008)->GetPos(), 40);

    editOf(d, 1001)->setText(QStringLiteral("輪郭"));
    editOf(d, 1002)->setText(QStringLiteral(" 7 "));
    editOf(d, 1003)->setText(QStringLiteral("0.25"));
    d.CheckDlgButton(1004, BST_UNCHECKED);
    // Only 1005 is set, though 1006 was checked before; side must still read back as 0.
    d.CheckDlgButton(1005, BST_CHECKED);
    d.item<CComboBox>(1007)->SetCurSel(0);
    d.item<CSliderCtrl>(1008)->SetPos(90);
    // True means that each check passed: the name is within 20 characters, 7 lies in 1 to 100 and
    // 0.25 in 0 to 1.
    ASSERT_TRUE(d.UpdateData(true));
    EXPECT_EQ(d.name, QStringLiteral("輪郭"));
    EXPECT_EQ(d.width, 7);
    // 0.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(d.opacity, 0.25);
    EXPECT_FALSE(d.erase);
    EXPECT_EQ(d.side, 0);
    EXPECT_EQ(d.kind, 0);
    EXPECT_EQ(d.level, 90);
    d.DestroyWindow();
}

TEST(DataExchange, AFailedCheckKeepsTheDialogOpenWithTheFocusOnItsControl)
{
    AfxTest::ThreadScope scope;
    // Declared before the dialog, so the hook is still in place until the dialog is gone.
    BoxRecorder boxes;
    SettingsDialog d;
    std::vector<std::function<void()>> steps = {
        [&] {
            // 150 breaks the upper limit of 100. The opacity typed next is valid but is exchanged
            // after the width, so it reaches its member only with the last OK, once the width
            // passes.
            editOf(d, 1002)->setText(QStringLiteral("150"));
            editOf(d, 1003)->setText(QStringLiteral("0.75"));
            d.deliver(WM_COMMAND, IDOK, 0, nullptr);
        },
        [&] {
            // Still open: the box told why, and the focus is on the width.
            EXPECT_TRUE(d.dialog()->isVisible());
            // A single box shows that the exchange stopped at its first failure.
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("1 から 100")));
            // Where the platform gives no window the focus, focusWidget() is null and the focus
            // cannot be judged, so that case passes too.
            EXPECT_TRUE(editOf(d, 1002)->hasFocus() || QApplication::focusWidget() == nullptr);
            // This text fails in the parsing, before the range is looked at, so the second box
            // asks for an integer and does not name the limits.
            editOf(d, 1002)->setText(QStringLiteral("abc"));
            d.deliver(WM_COMMAND, IDOK, 0, nullptr);
        },
        [&] {
            ASSERT_EQ(boxes.texts.size(), 2u);
            EXPECT_EQ(boxes.texts[1], QStringLiteral("整数を入力してください。"));
            editOf(d, 1002)->setText(QStringLiteral("50"));
            d.deliver(WM_COMMAND, IDOK, 0, nullptr);
        },
    };
    // Index of the next step. It moves on before the step's body runs, and the test against the
    // size keeps later ticks from running past the end.
    std::size_t next = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (next < steps.size())
            steps[next++]();
    });
    // Started before DoModal, which returns only when the dialog ends; the ticks arrive through
    // the modal loop.
    driver.start(10);
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(next, steps.size());
    EXPECT_EQ(d.width, 50);
    EXPECT_EQ(d.opacity, 0.75);
}

TEST(Dialog, EscCancelsAndTheTemplateDialogGrabs)
{
    AfxTest::ThreadScope scope;
    SettingsDialog d;
    QImage grab;
    // Fires inside DoModal's loop, with the dialog up. The picture must be taken before Esc, which
    // ends the dialog.
    QTimer::singleShot(20, [&] {
        grab = d.dialog()->grab().toImage();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d.dialog(), &esc);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    ASSERT_FALSE(grab.isNull());
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(grab.save(out + QStringLiteral("/template-dialog.png")));
    // Not blank: the controls drew more than one colour.
    std::set<QRgb> colours;
    // Every third pixel in each direction is enough to tell drawn controls from an empty surface.
    for (int y = 0; y < grab.height(); y += 3)
        for (int x = 0; x < grab.width(); x += 3)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 5u);
    // The controls can still be looked up after the modal loop has ended, while an id outside the
    // template gives null.
    EXPECT_NE(d.GetDlgItem(1001), nullptr);
    EXPECT_EQ(d.GetDlgItem(4242), nullptr);
}

// A key in a modal dialog is offered to the dialog, never to the window that
// owns it: the frame's key tables do not act behind a modal dialog.
TEST(Dialog, AModalDialogsKeysAreNotOfferedToItsOwner)
{
    AfxTest::ThreadScope scope;
    struct Owner : CWnd {
        int offered = 0;
        // Counts the offer and returns false, which leaves the message unhandled, so counting does
        // not itself stop the walk.
        bool PreTranslateMessage(MSG*) override { return ++offered, false; }
    } owner;
    auto* top = new QWidget;
    ASSERT_TRUE(owner.CreateEx(top));
    top->show();
    struct Watched : CDialog {
        explicit Watched(CWnd* parent) : CDialog(settingsTemplate(), parent) {}
        int offered = 0;
        bool PreTranslateMessage(MSG*) override { return ++offered, false; }
    } d(&owner);
    std::vector<std::pair<int, int>> offers; // (dialog, owner) after each key
    QTimer::singleShot(20, [&] {
        for (const UINT key : {UINT(VK_ESCAPE), UINT(VK_F1 + 4)}) {
            MSG msg{};
            // The key is aimed at an edit inside the dialog, so the walk has to climb from the
            // control through the dialog.
            msg.hwnd = d.GetDlgItem(1001)->GetSafeHwnd();
            msg.message = WM_KEYDOWN;
            msg.wParam = key;
            // The owner is named as the window to stop at, so only the dialog boundary keeps the
            // walk from reaching it.
            CWnd::WalkPreTranslateTree(owner.GetSafeHwnd(), &msg);
            offers.emplace_back(d.offered, owner.offered);
        }
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    // The counters add up over the two keys: the dialog has seen one and then two, the owner none.
    EXPECT_EQ(offers, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
}

// Enter presses the default button, IDOK without one, but never a disabled
// one: a dialog that disables its button until it is ready stays open.
TEST(Dialog, EnterPressesTheDefaultButtonOnlyWhileItIsEnabled)
{
    AfxTest::ThreadScope scope;
    struct Case {
        const char* what;
        const char* okKind; // nullptr: no IDOK control
        bool okEnabled;
        bool ends;
    };
    const Case cases[] = {
        {"enabled default button", "DEFPUSHBUTTON", true, true},
        {"disabled default button", "DEFPUSHBUTTON", false, false},
        {"disabled plain OK button", "BUTTON", false, false},
        {"enabled plain OK button", "BUTTON", true, true},
        {"no OK button: IDOK reaches OnOK", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resources::DialogTemplate t;
        t.caption = QStringLiteral("情報");
        t.rect = QRect(0, 0, 160, 80);
        t.controls.push_back({1001, QStringLiteral("EDIT"), QString(), 0, QRect(7, 7, 140, 14), {}});
        if (c.okKind)
            t.controls.push_back(
                {IDOK, QString::fromLatin1(c.okKind), QStringLiteral("OK"), 0, QRect(50, 50, 50, 14), {}});
        t.controls.push_back(
            {IDCANCEL, QStringLiteral("BUTTON"), QStringLiteral("キャンセル"), 0, QRect(105, 50, 50, 14), {}});
        // Notes that OnOK ran and then calls the base, which ends the dialog; without that call
        // DoModal would not return.
        struct Watched : CDialog {
            using CDialog::CDialog;
            void OnOK() override
            {
                okRan = true;
                CDialog::OnOK();
            }
            bool okRan = false;
        } d(t, nullptr);
        QTimer::singleShot(0, [&] {
            // In the case without an OK control this lookup gives null, and okEnabled plays no
            // part.
            if (CWnd* ok = d.GetDlgItem(IDOK))
                ok->EnableWindow(c.okEnabled);
            QWidget* edit = d.item<CEdit>(1001)->edit();
            edit->setFocus();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // Enter goes to the edit that has the focus, not to the button, so the dialog must
            // find the button itself. sendEvent returns after the handling, so okRan can be read
            // straight away.
            QApplication::sendEvent(edit, &enter);
            // A dialog that Enter left open is closed by Esc.
            if (!d.okRan) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(edit, &esc);
            }
        });
        // IDCANCEL here means that Enter left the dialog open and the Esc above closed it.
        EXPECT_EQ(d.DoModal(), c.ends ? IDOK : IDCANCEL);
        EXPECT_EQ(d.okRan, c.ends);
    }
}

TEST(Controls, SliderSelectionComboDataAndNotifications)
{
    AfxTest::ThreadScope scope;
    struct Parent : CWnd {
        std::vector<std::pair<UINT, WPARAM>> got;
        // Records the two kinds of notification and still passes them on, so the usual handling
        // goes ahead.
        bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload,
                      LRESULT* result) override
        {
            if (message == WM_HSCROLL || message == WM_COMMAND)
                got.emplace_back(message, wParam);
            return CWnd::OnWndMsg(message, wParam, lParam, payload, result);
        }
    } parent;
    ASSERT_TRUE(parent.CreateEx(new QWidget));
    auto slider = CSliderCtrl::make(&parent, 501);
    slider->SetRange(0, 50);
    slider->SetSelection(40, 10); // kept ordered
    int start = 0, end = 0;
    slider->GetSelection(start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(10, 40));
    slider->SetSelection(-5, 80); // kept within the range
    slider->GetSelection(start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 50));
    slider->SetPos(25);
    ASSERT_FALSE(parent.got.empty());
    EXPECT_EQ(parent.got.back().first, UINT(WM_HSCROLL));
    // The low word holds the scroll code and the high word the position, here 25. Setting the
    // position from code thus notifies the parent as well.
    EXPECT_EQ(parent.got.back().second, WPARAM(SB_THUMBPOSITION | (25u << 16)));

    auto combo = CComboBox::make(&parent, 502);
    combo->AddString(QStringLiteral("a"));
    combo->AddString(QStringLiteral("b"));
    combo->SetItemData(1, 0xABCDEF);
    EXPECT_EQ(combo->GetItemData(1), std::uintptr_t(0xABCDEF));
    // With two strings, index 5 is out of range: the call reports CB_ERR and leaves nothing
    // selected.
    EXPECT_EQ(combo->SetCurSel(5), CB_ERR);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    auto button = CButton::make(CButton::Style::Push, QStringLiteral("押す"), &parent, 503);
    button->button()->click();
    // The high word is the notification code, the low word the id of the control, 503.
    EXPECT_EQ(parent.got.back(), (std::pair<UINT, WPARAM>(WM_COMMAND, WPARAM((BN_CLICKED << 16) | 503))));
    // The controls are released before the window they sit in is destroyed.
    slider.reset();
    combo.reset();
    button.reset();
    parent.DestroyWindow();
}

// A label's mnemonic reaches the next control that takes the focus, past
// the plain labels between them; so its '&' is a mnemonic, never shown.
TEST(Dialog, ALabelFindsItsBuddyPastTheLabelsAfterIt)
{
    AfxTest::ThreadScope scope;
    Resources::DialogTemplate t;
    t.caption = QStringLiteral("新規");
    t.rect = QRect(0, 0, 200, 80);
    t.controls.push_back(
        {0xFFFF, QStringLiteral("STATIC"), QStringLiteral("フォルダーを指定してください (&C)"), 0, {7, 7, 180, 8}, {}});
    // This label stands between the first one and its edit, and must not be taken for the buddy.
    t.controls.push_back({0xFFFF, QStringLiteral("STATIC"), QStringLiteral("説明の文"), 0, {7, 20, 180, 8}, {}});
    t.controls.push_back({1001, QStringLiteral("EDIT"), QString(), 0, {7, 32, 120, 14}, {}});
    t.controls.push_back({0xFFFF, QStringLiteral("STATIC"), QStringLiteral("名前 (&N)"), 0, {7, 50, 40, 8}, {}});
    t.controls.push_back({1002, QStringLiteral("EDIT"), QString(), 0, {50, 50, 60, 14}, {}});
    CDialog d(t, nullptr);
    ASSERT_TRUE(d.Create());
    // Keyed by text, as the labels share one id. A label that is not found yields null and fails
    // the comparison.
    std::map<QString, QWidget*> buddies;
    for (QLabel* label : d.dialog()->findChildren<QLabel*>())
        buddies[label->text()] = label->buddy();
    EXPECT_EQ(buddies[QStringLiteral("フォルダーを指定してください (&C)")], editOf(d, 1001));
    EXPECT_EQ(buddies[QStringLiteral("名前 (&N)")], editOf(d, 1002));
    d.DestroyWindow();
}

// A check box of several lines (BS_MULTILINE) breaks its text to its width,
// as the template's rectangle of two lines leaves room for; a plain one
// keeps its one line.
TEST(Dialog, AMultilineCheckBoxBreaksItsText)
{
    AfxTest::ThreadScope scope;
    Resources::DialogTemplate t;
    t.caption = QStringLiteral("番号");
    t.rect = QRect(0, 0, 200, 80);
    const QString text = QStringLiteral("番号の後ろにアルファベット(a, b, c...)付加");
    // The two boxes share their text and width; their styles differ only in the bit 0x2000, the
    // multiline one.
    t.controls.push_back({1541, QStringLiteral("BUTTON"), text, 0x2003, {7, 7, 108, 20}, {}});
    t.controls.push_back({1542, QStringLiteral("BUTTON"), text, 0x3, {7, 40, 108, 10}, {}});
    CDialog d(t, nullptr);
    ASSERT_TRUE(d.Create());
    QAbstractButton* multi = d.item<CButton>(1541)->button();
    // The breaks are real newlines in the button's text, so they can be read back by splitting it.
    const QStringList lines = multi->text().split(u'\n');
    EXPECT_GE(lines.size(), 2);
    // Blanks are left out on both sides because a break may replace one; every other character
    // must survive in its order.
    EXPECT_EQ(lines.join(QString()).remove(u' '), QString(text).remove(u' '));
    const QFontMetrics metrics(multi->font());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), multi->width()) << line.toStdString();
    // Lines part only where the text may break: never inside a Latin run
    // such as "(a," nor before closing punctuation.
    const auto latin = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    qsizetype at = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        ASSERT_FALSE(lines[i].isEmpty() || lines[i + 1].isEmpty());
        // Finds where the line ends in the original text, searching on from the line before, so a
        // repeated piece is not matched twice.
        at = text.indexOf(lines[i], at) + lines[i].size();
        ASSERT_LT(at, text.size());
        // Compares the characters on both sides of the break in the original. A break after "b,"
        // passes, since a blank follows it there; one between "b" and "," fails.
        EXPECT_FALSE(latin(text[at - 1]) && latin(text[at]))
            << lines[i].toStdString() << " | " << lines[i + 1].toStdString();
        EXPECT_FALSE(QStringLiteral(",.)").contains(lines[i + 1].front())) << lines[i + 1].toStdString();
        EXPECT_NE(lines[i].back(), u'(') << lines[i].toStdString();
    }
    EXPECT_LE(multi->sizeHint().height(), multi->height() + 2) << "the lines fit the rectangle";
    EXPECT_EQ(d.item<CButton>(1542)->button()->text(), text);
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    d.dialog()->grab().save(out + QStringLiteral("/multiline-check.png"));
    d.DestroyWindow();
}

// A text that its template rectangle cannot hold in the dialog's font (a
// label, a radio button, a push button about a tenth too narrow) takes a
// smaller font that shows it whole, no smaller than three quarters of the
// size; a text that fits keeps the dialog's font, and so does one that
// would need a still smaller font.
TEST(Dialog, TextsTooLongForTheirControlsTakeASmallerFont)
{
    AfxTest::ThreadScope scope;
    const QFont font = CDialog::defaultFont();
    const DialogUnits units = DialogUnits::of(font);
    // The rectangles below are derived from the measured text, so the same shares come out too
    // narrow or wide enough whatever font the machine has.
    const QFontMetrics metrics(font);
    // The id in front makes each text unique, so a cut text can be traced to its control.
    const auto textOf = [](UINT id) {
        return QString::number(id) + QStringLiteral(" セル画像を作成するための設定ファイル");
    };
    // Dialog units across a control's text and what the control adds to it,
    // scaled.
    const auto across = [&](UINT id, double share, int extra) {
        // Turns pixels into dialog units. With a text of 200 pixels, 24 extra, a share of 0.92 and
        // a baseX of 7: 224 * 0.92 * 4 / 7 = 117.76, cut to 117.
        return int((metrics.horizontalAdvance(textOf(id)) + extra) * share * 4 / units.baseX);
    };
    struct Case {
        UINT id;
        const char* kind;
        unsigned style;
        // Part of the needed width that the control gets. 1.2 leaves room; 0.9 can be met by a
        // slightly smaller font; 0.4 would need less than three quarters of the size, so the font
        // stays as it is.
        double share;
        int extra; // pixels: a radio button's indicator, a button's margins
        bool smaller;
    } cases[] = {
        {1001, "STATIC", 0, 1.2, 0, false}, {1002, "STATIC", 0, 0.9, 0, true},  {1003, "BUTTON", 0x9, 0.92, 24, true},
        {1004, "BUTTON", 0, 0.9, 12, true}, {1005, "STATIC", 0, 0.4, 0, false},
    };
    Resources::DialogTemplate t;
    t.caption = QStringLiteral("文字");
    t.rect = QRect(0, 0, across(1001, 1.3, 0) + 20, 100);
    int y = 7;
    for (const Case& c : cases) {
        t.controls.push_back({c.id,
                              QString::fromLatin1(c.kind),
                              textOf(c.id),
                              c.style,
                              {7, y, across(c.id, c.share, c.extra), c.id == 1004 ? 14 : 8},
                              {}});
        // Rows are 16 units apart, enough for the push button's 14; the five end within the
        // dialog's height of 100.
        y += 16;
    }
    CDialog d(t, nullptr);
    ASSERT_TRUE(d.Create());
    const QStringList cut = Kestrova::Test::CutTexts(d.dialog());
    for (const Case& c : cases) {
        const qreal size = d.GetDlgItem(c.id)->widget()->font().pointSizeF(), base = font.pointSizeF();
        if (c.smaller) {
            EXPECT_LT(size, base) << c.id;
            EXPECT_GE(size, base * 0.75) << c.id;
            EXPECT_FALSE(cut.contains(textOf(c.id))) << c.id << " shows whole";
        } else {
            // Exact equality, because the font must be left untouched and not merely come out
            // close.
            EXPECT_EQ(size, base) << c.id;
        }
    }
    // Also shows that CutTexts does report a cut text, which gives weight to its silence about the
    // fitted ones.
    EXPECT_TRUE(cut.contains(textOf(1005))) << "too long even in the smallest font";
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    d.dialog()->grab().save(out + QStringLiteral("/fitted-texts.png"));
    d.DestroyWindow();
}
