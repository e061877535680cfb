// CDialog: a dialog of the class library, on QDialog. It is built from a
// dialog template of the resource registry (or one given directly): its
// caption, and its controls placed in dialog units scaled by the dialog
// font (DialogUnits), at a smaller font and scale where a window of its own
// would not fit its screen (ScreenFit). Modal runs (DoModal) and modeless
// ones (Create);
// Enter presses the default button (IDOK) wherever the focus is, unless
// that button is disabled, and Esc runs OnCancel (IDCANCEL);
// OnOK takes the data back (UpdateData(true)) and ends the dialog only when
// every check passed. Controls are found by id (GetDlgItem), and their
// notifications reach the dialog's message map as WM_COMMAND.
#pragma once

#include "afx/dlg/controls.h"
#include "afx/res/resource_text.h"

#include <QFont>

#include <map>
#include <optional>

class CDataExchange;
class QDialog;

// Dialog units to pixels for a font: x = du * average width / 4,
// y = du * height / 8 (the average width over the 52 Latin letters,
// rounded), the class library's rule. A dialog fitted to a screen smaller
// than it keeps its layout at its own font, scaled (scale < 1, each edge
// rounded to the nearest pixel), so that its controls shrink with its font.
struct DialogUnits {
    int baseX = 8;
    int baseY = 16;
    double scale = 1.0;
    static DialogUnits of(const QFont& font);
    DialogUnits scaled(double by) const { return {baseX, baseY, scale * by}; }
    QRect toPixels(const QRect& units) const;
};

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    CDialog(const Resources::DialogTemplate& dialogTemplate, CWnd* parent);
    ~CDialog() override;

    // Modal: IDOK, IDCANCEL, EndDialog's value; -1 when the template is
    // missing.
    virtual std::intptr_t DoModal();
    // Modeless; false when the template is missing or OnInitDialog refused.
    bool Create(UINT templateId = 0, CWnd* parent = nullptr);
    // Modeless as a part of parent's window (a child-style template): a
    // child widget from the start, never a window of its own, so it takes
    // no activation from the window it belongs to.
    bool CreateChild(UINT templateId, CWnd* parent);
    // Modeless, hidden until its user shows it.
    bool CreateHidden(UINT templateId, CWnd* parent);
    void EndDialog(int result);

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The ヘルプ button and F1 (command 57670): the help of m_nIDHelp,
    // asked of the application.
    virtual void OnHelp();
    // The dialog's help context: its template's id unless the dialog gives
    // another (a form of a dialog with a help page of its own).
    UINT m_nIDHelp = 0;
    virtual void DoDataExchange(CDataExchange* /*dx*/) {}
    // true: controls -> members with their checks; false: members -> controls.
    bool UpdateData(bool saveAndValidate = true);

    CWnd* GetDlgItem(UINT id) const;
    template <typename Control>
    Control* item(UINT id) const
    {
        return dynamic_cast<Control*>(GetDlgItem(id));
    }
    QString GetDlgItemText(UINT id) const;
    void SetDlgItemText(UINT id, const QString& text);
    int IsDlgButtonChecked(UINT id) const;
    void CheckDlgButton(UINT id, int check);
    // Adds a control the template did not have (owned by the dialog).
    CWnd* addControl(std::unique_ptr<CWnd> control);

    QDialog* dialog() const;
    // The scale the dialog was built at: 1, or less where it was fitted to
    // a screen smaller than it (its font and layout alike, ScreenFit).
    double fitScale() const { return fitScale_; }
    // The font the dialog units are measured in (SetDialogFont's, else Qt's).
    static void setDefaultFont(const QFont& font);
    static QFont defaultFont();
    // A font of one dialog object, registered before it is built (kept
    // until forgotten); it wins over the default.
    static void registerDialogFont(const CDialog* dialog, const QFont& font);
    static void forgetDialogFont(const CDialog* dialog);
    static std::optional<QFont> registeredFont(const CDialog* dialog);

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

    // Enter (IDOK), Esc and a close request (IDCANCEL): a WM_COMMAND to this
    // dialog; a sheet's pages hand them to their sheet.
    virtual void keyCommand(UINT id);
    // The command Enter gives: the default button's id (IDOK without a
    // default button); none while that button is disabled.
    std::optional<UINT> enterCommand() const;
    // The close box is Cancel, as the system's dialog procedure makes it: a
    // modal run ends, a modeless dialog hides; neither window is destroyed.
    void OnClose() override;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    // How a dialog being built fits: at the scale it was given (1, or a
    // sheet's for its pages), to its screen (a window of its own: a smaller
    // scale where it would not fit, ScreenFit), or as a part of its
    // parent's window (the scale of the dialog it is a part of).
    enum class Fit { Given, Screen, Parent };
    // Builds the window and controls from the template (once), at the
    // scale of fit.
    bool buildWindow(CWnd* parent, Fit fit = Fit::Given);
    // Takes the template from the registry unless it was given; false when
    // it is missing.
    bool loadTemplate();
    // The dialog's own font: the registered one, else the template font.
    QFont ownFont() const { return registeredFont(this).value_or(templateFont()); }
    // The font of a dialog without a registered one: the default font.
    virtual QFont templateFont() const { return defaultFont(); }

    UINT templateId_ = 0;
    CWnd* parent_ = nullptr;
    Resources::DialogTemplate template_;
    bool haveTemplate_ = false;
    std::map<UINT, std::unique_ptr<CWnd>> controls_;
    // The scale of the dialog's font and layout (ScreenFit): below 1 where
    // its own would not fit its screen; the pages of a sheet share one.
    double fitScale_ = 1.0;

private:
    enum class Modeless { Shown, Child, Hidden };
    bool createModeless(UINT templateId, CWnd* parent, Modeless form);
    void onOkCommand() { OnOK(); }
    void onCancelCommand() { OnCancel(); }
    void onHelpCommand() { OnHelp(); }
    bool built_ = false;
    bool modal_ = false;
};
