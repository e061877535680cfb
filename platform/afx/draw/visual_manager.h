// CMFCVisualManager and its kinds: the look of the program's windows; each
// stands on QApplication's Fusion style and gives it a QPalette. The class
// library's style numbers pick one kind (classic, Office XP, VS 2005,
// VS 2008, Office 2007 with its four colour styles); under a high-contrast
// scheme every kind gives the scheme's palette instead.
//
// AFX_GLOBAL_DATA: what the layer knows of the system's look. Qt 6.4 cannot
// ask whether a high-contrast scheme is on, so the scheme is a setting the
// application passes in (SetHighContrastMode); UpdateSysColors applies the
// current manager's palette again.
#pragma once

#include "afx/obj/object.h"

#include <QPalette>

class QPainter;
class QRect;
class QWidget;

class CMFCVisualManager : public CObject {
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    ~CMFCVisualManager() override = default;

    // Makes the manager of the class (nullptr: CMFCVisualManager) the
    // application's and applies its palette on Fusion.
    static void SetDefaultManager(const CRuntimeClass* record);
    // The application's manager, made as the plain kind on first use.
    static CMFCVisualManager* GetInstance();
    // The palette of this kind without high contrast.
    virtual QPalette basePalette() const;
    // The palette applied: the high-contrast scheme's when one is on.
    QPalette palette() const;
    // The selection colour of this kind under the black or the white
    // high-contrast scheme.
    virtual QColor highContrastAccent(bool blackScheme) const;
    virtual void OnUpdateSystemColors();
    // Fills rect of painter's device with the background of a toolbar (bar:
    // its widget, whose palette gives the colour; null: the manager's).
    // Toolbars outside a frame's toolbar area paint it under their buttons,
    // and windows that sit controls in a toolbar's row paint it behind them.
    virtual void OnFillBarBackground(QPainter& painter, const QWidget* bar, const QRect& rect) const;
};

class CMFCVisualManagerOfficeXP : public CMFCVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManagerOfficeXP)
public:
    QPalette basePalette() const override;
    QColor highContrastAccent(bool blackScheme) const override;
};

class CMFCVisualManagerVS2005 : public CMFCVisualManagerOfficeXP {
    DECLARE_DYNCREATE(CMFCVisualManagerVS2005)
public:
    QPalette basePalette() const override;
    QColor highContrastAccent(bool blackScheme) const override;
};

class CMFCVisualManagerVS2008 : public CMFCVisualManagerVS2005 {
    DECLARE_DYNCREATE(CMFCVisualManagerVS2008)
public:
    QPalette basePalette() const override;
    QColor highContrastAccent(bool blackScheme) const override;
};

class CMFCVisualManagerOffice2007 : public CMFCVisualManagerOfficeXP {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2007)
public:
    enum Style { Office2007_LunaBlue, Office2007_ObsidianBlack, Office2007_Aqua, Office2007_Silver };
    // The colour style of managers made after the call (and of the present
    // one when it is of this kind, applied at once).
    static void SetStyle(Style style);
    static Style GetStyle();
    QPalette basePalette() const override;
    QColor highContrastAccent(bool blackScheme) const override;
};

struct AFX_GLOBAL_DATA {
    bool m_bIsBlackHighContrast = false;
    bool m_bIsWhiteHighContrast = false;

    bool IsHighContrastMode() const { return m_bIsBlackHighContrast || m_bIsWhiteHighContrast; }
    // The scheme the application's setting names: 0 none, 1 black, 2 white.
    void SetHighContrastMode(int scheme);
    // The current manager's palette applied again.
    void UpdateSysColors();
    void OnSettingChange() { UpdateSysColors(); }
};

AFX_GLOBAL_DATA& GetGlobalData();
