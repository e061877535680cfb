// Property sheets and wizards of the class library:
// - CPropertyPage: a CDialog page of a template, shown inside its sheet;
// - CPropertySheet: on QDialog with a QTabWidget of the pages and OK,
//   Cancel and Apply; in wizard mode on QWizard, with Back, Next and Finish
//   of our own (QWizard moves only where the sheet takes it: nextId() reads
//   the move the sheet has decided and runs no page code).
// Pages are entered in one place (enterPage: OnSetActive; a wizard move
// that a page refuses goes on in the same direction, SheetRules). OK and
// Apply first take every shown page's data with its checks and apply the
// pages (OnApply, in order, stopping at a refusal) only when all passed;
// pages never shown are neither checked nor applied. Cancel asks the active
// page (OnQueryCancel); PSH_NOAPPLYNOW leaves Apply out. Wizard buttons follow PSM_SETWIZBUTTONS (1136;
// SetWizardButtons posts it).
// A sheet too large for its screen gives its pages one smaller scale
// (ScreenFit); a wizard keeps the size of its largest page whichever page
// is in front, and a sheet opens inside its screen's available area.
#pragma once

#include "afx/dlg/dialog.h"
#include "afx/dlg/sheet_rules.h"

#include <optional>
#include <vector>

class QTabWidget;
class QWizard;
class CPropertySheet;

enum : UINT { PSM_SETWIZBUTTONS = 1136, PSH_NOAPPLYNOW = 0x0080 };
enum : int { ID_WIZBACK = 12323, ID_WIZNEXT = 12324, ID_WIZFINISH = 12325, ID_APPLY_NOW = 0x3021 };
enum : int { PSBTN_BACK = 0, PSBTN_NEXT = 1, PSBTN_FINISH = 2, PSBTN_OK = 3, PSBTN_APPLYNOW = 4, PSBTN_CANCEL = 5 };

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT templateId = 0, const QString& caption = QString());
    CPropertyPage(const Resources::DialogTemplate& dialogTemplate, const QString& caption = QString());

    virtual bool OnSetActive() { return true; }
    // Default: takes the data back with its checks.
    virtual bool OnKillActive() { return UpdateData(true); }
    // Default: OnOK (the page's own work) and true.
    virtual bool OnApply();
    void OnOK() override {}
    void OnCancel() override {}
    virtual bool OnQueryCancel() { return true; }
    // -1 stays, 0 the neighbour, a template id that page.
    virtual LRESULT OnWizardNext() { return 0; }
    virtual LRESULT OnWizardBack() { return 0; }
    // false stays.
    virtual bool OnWizardFinish() { return true; }

    void SetModified(bool modified = true) { modified_ = modified; }
    bool isModified() const { return modified_; }
    CPropertySheet* sheet() const { return sheet_; }
    QString caption() const;
    UINT templateId() const { return templateId_; }
    void keyCommand(UINT id) override;

    // The font of pages without a registered one (none: the dialogs'
    // default font).
    static void setPageFont(const std::optional<QFont>& font);
    static QFont pageFont();

protected:
    QFont templateFont() const override { return pageFont(); }

private:
    friend class CPropertySheet;
    CPropertySheet* sheet_ = nullptr;
    QString caption_;
    bool modified_ = false;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(const QString& caption = QString(), CWnd* parent = nullptr, int selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const { return GetPage(active_); }
    int GetActiveIndex() const { return active_; }
    bool SetActivePage(int index);
    void SetWizardMode() { wizard_ = true; }
    bool IsWizard() const { return wizard_; }
    void SetWizardButtons(UINT flags);
    // IDOK, IDCANCEL, or ID_WIZFINISH for a finished wizard.
    virtual std::intptr_t DoModal();
    // Presses a button as the user would.
    bool PressButton(int button);
    // Pages entered at least once (in order).
    const std::vector<bool>& shownPages() const { return shown_; }
    SheetRules::WizardButtons wizardButtons() const { return buttons_; }
    QWizard* wizard() const;

    // The header's flags; PSH_NOAPPLYNOW leaves the Apply button out.
    struct Header {
        UINT dwFlags = 0;
    } m_psh;

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

    void pageKey(UINT id);

protected:
    // Takes every shown page's data with its checks, then applies them;
    // false (the failing page shown) when a check or an apply refused.
    bool applyShownPages();
    bool enterPage(int index);

private:
    LRESULT OnSetWizButtons(WPARAM wParam, LPARAM lParam);
    bool build();
    // A sheet that would not fit its screen (ScreenFit) at its pages' fonts
    // gives every page the one smaller scale that makes it fit (1 where it
    // fits), before the pages are built.
    void fitPagesToScreen(QWidget* parentWidget);
    // The sheet window's size for pages of these sizes (a window measured,
    // never shown).
    QSize windowSizeFor(const std::vector<QSize>& pageSizes) const;
    bool wizardMove(int direction);
    void wizardFinish();
    void cancel();
    void showPage(int index);
    void navigateWizard(int index);
    void showWizardTitle();
    // A wizard's page in front takes the focus: its default button, else
    // its first control (a radio group's checked radio).
    void focusActivePage();
    void applyButtons();

    QString caption_;
    CWnd* parent_;
    int active_;
    bool wizard_ = false;
    std::vector<CPropertyPage*> pages_;
    std::vector<bool> shown_;
    SheetRules::WizardButtons buttons_ =
        SheetRules::WizardButtons::of(SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT);
    QPointer<QTabWidget> tabs_;
    bool switching_ = false;
};
