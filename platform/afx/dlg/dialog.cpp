#include "afx/dlg/dialog.h"

#include "afx/app/report.h"
#include "afx/app/winapp.h"
#include "afx/dlg/child_mnemonics.h"
#include "afx/dlg/data_exchange.h"
#include "afx/dlg/screen_fit.h"
#include "afx/obj/exception.h"
#include "afx/res/resources.h"
#include "afx/wnd/modal_activation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// The ヘルプ button's command, which F1 gives too.
constexpr UINT helpCommand = 57670;

// A check box or radio button of several lines (BS_MULTILINE): Qt's draw no
// text of their own over lines, so the text is broken where the line next
// to the indicator is full, after a space where the line has one.
void wrapButtonText(QAbstractButton* button, int width)
{
    if (!button || (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)))
        return;
    QStyle* style = button->style();
    const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
    const int room =
        width -
        style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) -
        style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr,
                           button) -
        2;
    const QFontMetrics metrics(button->font());
    const QString text = button->text();
    if (room <= 0 || text.contains(u'\n') || metrics.horizontalAdvance(QString(text).remove(u'&')) <= room)
        return;
    // Lines break where the text allows (after a space, between CJK
    // characters, never inside "(a," or before closing punctuation); a run
    // with no such place wider than the room breaks where it overflows.
    const auto shownWidth = [&](QStringView part) { return metrics.horizontalAdvance(part.toString().remove(u'&')); };
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        breaks.setPosition(start);
        for (qsizetype next = breaks.toNextBoundary(); next > 0; next = breaks.toNextBoundary()) {
            if (shownWidth(QStringView(text).mid(start, next - start).trimmed()) > room)
                break;
            end = next;
        }
        if (end == start) {
            end = start + 1;
            while (end < text.size() && shownWidth(QStringView(text).mid(start, end + 1 - start)) <= room)
                ++end;
        }
        lines << text.mid(start, end - start).trimmed();
        start = end;
        while (start < text.size() && text[start] == u' ')
            ++start;
    }
    button->setText(lines.join(u'\n'));
}

// The text of a control as it shows: a '&' before a mnemonic is not drawn.
QString shownText(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The lines a label's text takes, broken as the label breaks it at width.
int wrappedLines(const QString& text, const QFont& font, int width)
{
    int lines = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width), ++lines;
        layout.endLayout();
    }
    return std::max(lines, 1);
}

// Whether the control's text fits its rectangle in the control's font: a
// label's lines (broken to its width where it wraps), a check box's or
// radio button's size for its text, a push button's line inside its
// margins. Other controls, and labels of markup or pictures, fit.
bool textFits(const QWidget* control)
{
    const QFontMetrics metrics(control->font());
    const QRect room = control->contentsRect();
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const QString text = shownText(label->text());
        if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            return true;
        if (!label->wordWrap())
            return metrics.horizontalAdvance(text) <= room.width();
        return wrappedLines(text, control->font(), room.width()) * metrics.height() <= room.height();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    if (!button || button->text().isEmpty())
        return true;
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        // The lines beside the indicator and its spacing.
        const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
        QStyle* style = button->style();
        const int room =
            button->width() -
            style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr,
                               button) -
            style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr,
                               button);
        const QStringList lines = shownText(button->text()).split(u'\n');
        for (const QString& line : lines)
            if (metrics.horizontalAdvance(line) > room)
                return false;
        return metrics.height() * int(lines.size()) <= std::max(button->height(), metrics.height());
    }
    if (qobject_cast<const QPushButton*>(button))
        return metrics.horizontalAdvance(shownText(button->text())) +
                   2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) <=
               button->width();
    return true;
}

// A control whose text its template rectangle cannot hold in the dialog's
// font, which runs wider than the font the template was laid out for
// (above all in Japanese), takes the largest font of half-point steps down
// to three quarters of the size that makes it fit; the text stays whole
// instead of losing its end. Beyond that the control keeps its font.
void fitControlText(QWidget* control)
{
    if (textFits(control))
        return;
    const QFont original = control->font();
    const bool points = original.pointSizeF() > 0;
    const qreal size = points ? original.pointSizeF() : qreal(original.pixelSize());
    const qreal step = points ? 0.5 : 1.0;
    for (qreal smaller = size - step; smaller >= size * 0.75; smaller -= step) {
        QFont font = original;
        if (points)
            font.setPointSizeF(smaller);
        else
            font.setPixelSize(int(smaller));
        control->setFont(font);
        if (textFits(control))
            return;
    }
    control->setFont(original);
}

} // namespace

namespace {

QFont& dialogFont()
{
    static QFont font;
    return font;
}
bool& dialogFontSet()
{
    static bool set = false;
    return set;
}

// The dialog's window: Enter and Esc become IDOK and IDCANCEL commands, a
// close request IDCANCEL, so that OnOK and OnCancel decide.
class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* parent) : QDialog(parent) {}
    CDialog* owner = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (owner && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (const std::optional<UINT> command = owner->enterCommand())
                    owner->keyCommand(*command);
                return;
            }
            if (key == Qt::Key_Escape) {
                owner->keyCommand(IDCANCEL);
                return;
            }
            if (key == Qt::Key_F1) {
                owner->keyCommand(helpCommand);
                return;
            }
        }
        QDialog::keyPressEvent(event);
    }
    void reject() override
    {
        if (owner)
            owner->keyCommand(IDCANCEL);
    }
};

} // namespace

DialogUnits DialogUnits::of(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {std::max(1, (width / 26 + 1) / 2), std::max(1, metrics.height())};
}

QRect DialogUnits::toPixels(const QRect& u) const
{
    const auto x = [this](int v) { return (v * baseX + 2) / 4; };
    const auto y = [this](int v) { return (v * baseY + 4) / 8; };
    const QRect at(x(u.x()), y(u.y()), x(u.width()), y(u.height()));
    if (scale == 1.0)
        return at;
    // The edges scaled, so that controls side by side stay so.
    const auto s = [this](int v) { return int(std::lround(v * scale)); };
    const int left = s(at.x()), top = s(at.y());
    return QRect(left, top, s(at.x() + at.width()) - left, s(at.y() + at.height()) - top);
}

void CDialog::setDefaultFont(const QFont& font)
{
    dialogFont() = font;
    dialogFontSet() = true;
}

QFont CDialog::defaultFont() { return dialogFontSet() ? dialogFont() : QApplication::font(); }

namespace {
std::map<const CDialog*, QFont>& dialogFonts()
{
    static std::map<const CDialog*, QFont> fonts; // user-interface thread only
    return fonts;
}
} // namespace

void CDialog::registerDialogFont(const CDialog* dialog, const QFont& font)
{
    if (dialog)
        dialogFonts()[dialog] = font;
}

void CDialog::forgetDialogFont(const CDialog* dialog) { dialogFonts().erase(dialog); }

std::optional<QFont> CDialog::registeredFont(const CDialog* dialog)
{
    const auto it = dialogFonts().find(dialog);
    if (it == dialogFonts().end())
        return std::nullopt;
    return it->second;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), templateId_(templateId), parent_(parent) {}

CDialog::CDialog(const Resources::DialogTemplate& dialogTemplate, CWnd* parent)
    : parent_(parent), template_(dialogTemplate), haveTemplate_(true)
{
}

CDialog::~CDialog()
{
    controls_.clear();
    if (m_hWnd != nullHwnd)
        DestroyWindow();
}

const MessageMap* CDialog::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CDialog::onOkCommand>(IDOK),
        onCommand<&CDialog::onCancelCommand>(IDCANCEL),
        onCommand<&CDialog::onHelpCommand>(helpCommand),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* CDialog::GetMessageMap() const { return GetThisMessageMap(); }

bool CDialog::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }

QDialog* CDialog::dialog() const { return qobject_cast<QDialog*>(widget()); }

bool CDialog::loadTemplate()
{
    if (haveTemplate_)
        return true;
    const auto& dialogs = AfxResources().dialogs;
    const auto it = dialogs.find(templateId_);
    if (it == dialogs.end())
        return false;
    template_ = it->second;
    haveTemplate_ = true;
    return true;
}

namespace {

// The scale of the dialog that widget is a part of (the nearest one).
double enclosingScale(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (const auto* d = dynamic_cast<const CDialog*>(CWnd::FromWidget(widget)))
            return d->fitScale();
    return 1.0;
}

} // namespace

bool CDialog::buildWindow(CWnd* parent, Fit fit)
{
    if (built_)
        return true;
    if (!loadTemplate())
        return false;
    QWidget* parentWidget = parent && parent->widget() ? parent->widget() : nullptr;
    const QFont own = ownFont();
    const DialogUnits ownUnits = DialogUnits::of(own);
    if (fit == Fit::Screen)
        fitScale_ = ScreenFit::fittingScale(own, ScreenFit::room(parentWidget), [&](double scale) {
            return ownUnits.scaled(scale).toPixels(template_.rect).size();
        });
    else if (fit == Fit::Parent)
        fitScale_ = enclosingScale(parentWidget);
    auto* w = new DialogWidget(nullptr);
    AfxMakeOwnedWindow(w, parentWidget);
    w->owner = this;
    w->setFont(ScreenFit::scaled(own, fitScale_));
    w->setWindowTitle(template_.caption);
    const DialogUnits units = fitScale_ == 1.0 ? DialogUnits::of(w->font()) : ownUnits.scaled(fitScale_);
    w->setFixedSize(units.toPixels(template_.rect).size());
    if (!CreateEx(w, parent, templateId_))
        return false;
    // A label's mnemonic moves the focus to the next control that takes it,
    // passing over the labels between them, so the labels wait for their
    // buddy among the controls that follow them (a label without a buddy
    // would show its '&').
    std::vector<QLabel*> waitingLabels;
    for (const auto& c : template_.controls) {
        auto control = makeControl(c.kind, c.text, c.style, this, c.id);
        if (!control)
            continue;
        if (auto* s = dynamic_cast<CStatic*>(control.get()); s && s->label())
            waitingLabels.push_back(s->label());
        else if (!waitingLabels.empty() && control->widget()->focusPolicy() != Qt::NoFocus) {
            for (QLabel* label : waitingLabels)
                label->setBuddy(control->widget());
            waitingLabels.clear();
        }
        for (const QString& item : c.items) {
            if (auto* combo = dynamic_cast<CComboBox*>(control.get()))
                combo->AddString(item);
            else if (auto* list = dynamic_cast<CListBox*>(control.get()))
                list->AddString(item);
        }
        QRect at = units.toPixels(c.rect);
        // A combo box's template height includes its drop-down list.
        if (dynamic_cast<CComboBox*>(control.get()))
            at.setHeight(control->widget()->sizeHint().height());
        if (c.style & 0x2000) // BS_MULTILINE
            if (auto* b = dynamic_cast<CButton*>(control.get()))
                wrapButtonText(b->button(), at.width());
        control->widget()->setGeometry(at);
        fitControlText(control->widget());
        control->widget()->show();
        if (c.id != 0 && c.id != 0xFFFF)
            controls_[c.id] = std::move(control);
        else
            controls_[0x10000u + UINT(controls_.size())] = std::move(control);
    }
    ChildMnemonics::keepInside(w);
    built_ = true;
    return true;
}

CWnd* CDialog::addControl(std::unique_ptr<CWnd> control)
{
    CWnd* raw = control.get();
    controls_[raw->GetDlgCtrlID()] = std::move(control);
    return raw;
}

std::intptr_t CDialog::DoModal()
{
    // A session that is ending asks nothing more.
    if (AfxSessionEnding())
        return IDCANCEL;
    if (!buildWindow(parent_, Fit::Screen))
        return -1;
    modal_ = true;
    bool init = true;
    AfxCallGuardedVoid(QStringLiteral("OnInitDialog"), [&] {
        UpdateData(false);
        init = OnInitDialog();
    });
    (void)init;
    const ModalActivation activation;
    dialog()->setWindowModality(Qt::ApplicationModal);
    dialog()->show();
    ScreenFit::keepOnScreen(dialog());
    const int result = RunModalLoop();
    {
        const ModalClose closing(*this);
        activation.hideModal(*dialog());
    }
    modal_ = false;
    return result;
}

bool CDialog::Create(UINT templateId, CWnd* parent) { return createModeless(templateId, parent, Modeless::Shown); }

bool CDialog::CreateChild(UINT templateId, CWnd* parent)
{
    return parent && parent->widget() && createModeless(templateId, parent, Modeless::Child);
}

bool CDialog::CreateHidden(UINT templateId, CWnd* parent)
{
    return createModeless(templateId, parent, Modeless::Hidden);
}

bool CDialog::createModeless(UINT templateId, CWnd* parent, Modeless form)
{
    if (templateId)
        templateId_ = m_nIDHelp = templateId;
    if (parent)
        parent_ = parent;
    if (!buildWindow(parent_, form == Modeless::Child ? Fit::Parent : Fit::Screen))
        return false;
    if (form == Modeless::Child)
        widget()->setParent(parent_->widget(), Qt::Widget);
    UpdateData(false);
    if (!OnInitDialog())
        return false;
    if (form != Modeless::Hidden)
        dialog()->show();
    return true;
}

void CDialog::EndDialog(int result)
{
    if (modal_)
        EndModalLoop(result);
    else if (dialog())
        dialog()->hide();
}

bool CDialog::OnInitDialog() { return true; }

void CDialog::keyCommand(UINT id) { deliver(WM_COMMAND, id, 0, nullptr); }

void CDialog::OnClose() { keyCommand(IDCANCEL); }

std::optional<UINT> CDialog::enterCommand() const
{
    // The system's dialog manager presses the default push button, whose
    // id is IDOK until a button says otherwise; a disabled one is not
    // pressed (the dialog waits until its owner enables it).
    const CWnd* button = nullptr;
    for (const auto& [id, control] : controls_) {
        const auto* push = dynamic_cast<const CButton*>(control.get());
        const auto* qt = push ? qobject_cast<const QPushButton*>(push->button()) : nullptr;
        if (qt && qt->isDefault()) {
            button = push;
            break;
        }
    }
    const UINT command = button ? button->GetDlgCtrlID() : UINT(IDOK);
    if (!button)
        button = GetDlgItem(IDOK);
    if (button && button->widget() && !button->widget()->isEnabledTo(widget()))
        return std::nullopt;
    return command;
}

void CDialog::OnOK()
{
    if (!UpdateData(true))
        return; // the failed check told the user and kept the dialog
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnHelp()
{
    constexpr UINT helpContext = 1;
    constexpr UINT resourceHelpBase = 0x20000;
    if (CWinApp* app = AfxGetApp())
        app->WinHelpInternal(resourceHelpBase + m_nIDHelp, helpContext);
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
        return true;
    } catch (CUserException* e) {
        // The check has shown its box and put the focus on its control.
        e->Delete();
        return false;
    }
}

CWnd* CDialog::GetDlgItem(UINT id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.get();
}

QString CDialog::GetDlgItemText(UINT id) const
{
    CWnd* w = GetDlgItem(id);
    if (!w)
        return {};
    if (auto* e = dynamic_cast<CEdit*>(w))
        return e->edit()->text();
    if (auto* m = dynamic_cast<CMultiLineEdit*>(w))
        return m->edit()->toPlainText();
    if (auto* s = dynamic_cast<CStatic*>(w))
        return s->label() ? s->label()->text() : QString();
    if (auto* b = dynamic_cast<CButton*>(w))
        return b->button()->text();
    if (auto* c = dynamic_cast<CComboBox*>(w))
        return c->combo()->currentText();
    return {};
}

void CDialog::SetDlgItemText(UINT id, const QString& text)
{
    CWnd* w = GetDlgItem(id);
    if (auto* e = dynamic_cast<CEdit*>(w))
        e->edit()->setText(text);
    else if (auto* m = dynamic_cast<CMultiLineEdit*>(w))
        m->edit()->setPlainText(text);
    else if (auto* s = dynamic_cast<CStatic*>(w); s && s->label())
        s->label()->setText(text);
    else if (auto* b = dynamic_cast<CButton*>(w))
        b->button()->setText(text);
    else if (auto* c = dynamic_cast<CComboBox*>(w); c && c->combo()->isEditable())
        c->combo()->setEditText(text);
}

int CDialog::IsDlgButtonChecked(UINT id) const
{
    auto* b = dynamic_cast<CButton*>(GetDlgItem(id));
    return b ? b->GetCheck() : BST_UNCHECKED;
}

void CDialog::CheckDlgButton(UINT id, int check)
{
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id)))
        b->SetCheck(check);
}
