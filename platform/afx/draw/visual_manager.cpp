/*
 * Keeps one current look for the whole application and turns it into a QPalette on the Fusion
 * style. SetDefaultManager creates a manager from its runtime class, stores it in the shared
 * look() state and applies it. The palette comes from the virtual basePalette, or from
 * highContrastAccent when a flag in the global data is set. Changing the high-contrast flags
 * repaints nothing by itself: UpdateSysColors must follow to push the new palette out.
 */
#include "afx/draw/visual_manager.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <memory>

// These records let SetDefaultManager create a manager from a CRuntimeClass alone.
IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOfficeXP, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2005, CMFCVisualManagerOfficeXP)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2008, CMFCVisualManagerVS2005)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2007, CMFCVisualManagerOfficeXP)

namespace {

struct LookState {
    std::unique_ptr<CMFCVisualManager> manager;
    // Kept beside the manager, not in it, so a style chosen before an Office 2007 manager exists
    // is still found by its basePalette.
    CMFCVisualManagerOffice2007::Style officeStyle = CMFCVisualManagerOffice2007::Office2007_LunaBlue;
};

LookState& look()
{
    static LookState state;
    return state;
}

// A palette from a window colour, a text colour and a selection colour; the
// other roles follow from them.
QPalette paletteOf(QColor window, QColor text, QColor highlight, QColor base = Qt::white)
{
    // This constructor derives the remaining roles from the window colour; the calls below replace
    // those that must be exact.
    QPalette p(window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, base.darker(104));
    p.setColor(QPalette::Highlight, highlight);
    // Dark text on a bright selection by its luma (a pure yellow reads
    // bright though its lightness is a half).
    const int luma = (299 * highlight.red() + 587 * highlight.green() + 114 * highlight.blue()) / 1000;
    // Selection 0xFFD58D has luma 217 and gets black text; 0x0A246A has luma 36 and gets white.
    p.setColor(QPalette::HighlightedText, luma > 140 ? Qt::black : Qt::white);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Disabled, QPalette::WindowText,
               window.lightness() > 128 ? window.darker(170) : window.lighter(170));
    // The disabled roles share one colour, read back from the palette so that it is worked out
    // once.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, p.color(QPalette::Disabled, QPalette::WindowText));
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Disabled, QPalette::WindowText));
    return p;
}

void apply(const CMFCVisualManager& manager)
{
    // Without a QApplication (none yet, or a console program) there is no style or palette to set.
    // The manager stays stored, and UpdateSysColors can apply it later.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The application owns the style it is given.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
    // Set after the style, because a change of style can reset the application's palette.
    QApplication::setPalette(manager.palette());
}

} // namespace

void CMFCVisualManager::SetDefaultManager(const CRuntimeClass* record)
{
    const CRuntimeClass* kind = record ? record : RUNTIME_CLASS(CMFCVisualManager);
    // The unique_ptr owns the new object until the cast shows it is a manager. An object of
    // another class is destroyed on return and the current manager stays.
    std::unique_ptr<CObject> made(kind->CreateObject());
    auto* manager = DynamicDowncast<CMFCVisualManager>(made.get());
    if (!manager)
        return;
    made.release();
    // This destroys the previous manager, so pointers taken earlier from GetInstance must not be
    // used afterwards.
    look().manager.reset(manager);
    apply(*manager);
}

CMFCVisualManager* CMFCVisualManager::GetInstance()
{
    // A manager made here is stored but not applied; the application's palette stays as it was.
    if (!look().manager)
        look().manager = std::make_unique<CMFCVisualManager>();
    return look().manager.get();
}

QPalette CMFCVisualManager::basePalette() const
{
    // The classic button grey.
    return paletteOf(QColor(0xD4, 0xD0, 0xC8), Qt::black, QColor(0x0A, 0x24, 0x6A));
}

QPalette CMFCVisualManager::palette() const
{
    // The black scheme is tested first and wins if both flags are set.
    const AFX_GLOBAL_DATA& data = GetGlobalData();
    if (data.m_bIsBlackHighContrast)
        return paletteOf(Qt::black, Qt::white, highContrastAccent(true), Qt::black);
    if (data.m_bIsWhiteHighContrast)
        return paletteOf(Qt::white, Qt::black, highContrastAccent(false), Qt::white);
    return basePalette();
}

QColor CMFCVisualManager::highContrastAccent(bool blackScheme) const
{
    return blackScheme ? QColor(0x1A, 0xEB, 0xFF) : QColor(0x37, 0x00, 0x6E);
}

// The accent becomes the selection colour, and paletteOf picks the text on it: yellow has luma 225
// and gets black text, 0x0000C0 has luma 21 and gets white.
QColor CMFCVisualManagerOfficeXP::highContrastAccent(bool blackScheme) const
{
    return blackScheme ? QColor(0xFF, 0xFF, 0x00) : QColor(0x00, 0x00, 0xC0);
}

QColor CMFCVisualManagerVS2005::highContrastAccent(bool blackScheme) const
{
    return blackScheme ? QColor(0x3F, 0xF2, 0x3F) : QColor(0x00, 0x60, 0x00);
}

QColor CMFCVisualManagerVS2008::highContrastAccent(bool blackScheme) const
{
    return blackScheme ? QColor(0xFF, 0x80, 0xFF) : QColor(0x80, 0x00, 0x80);
}

QColor CMFCVisualManagerOffice2007::highContrastAccent(bool blackScheme) const
{
    return blackScheme ? QColor(0xFF, 0xB0, 0x00) : QColor(0xA0, 0x40, 0x00);
}

void CMFCVisualManager::OnUpdateSystemColors() { apply(*this); }

void CMFCVisualManager::OnFillBarBackground(QPainter& painter, const QWidget* bar, const QRect& rect) const
{
    painter.fillRect(rect, bar ? bar->palette().window() : palette().window());
}

QPalette CMFCVisualManagerOfficeXP::basePalette() const
{
    return paletteOf(QColor(0xF9, 0xF8, 0xF7), Qt::black, QColor(0xB6, 0xBD, 0xD2));
}

QPalette CMFCVisualManagerVS2005::basePalette() const
{
    return paletteOf(QColor(0xEE, 0xED, 0xE5), Qt::black, QColor(0x31, 0x6A, 0xC5));
}

// The selection colour has luma 134, just under the limit of 140, so selected text is white; a
// slightly brighter blue would turn it black.
QPalette CMFCVisualManagerVS2008::basePalette() const
{
    return paletteOf(QColor(0xE9, 0xEC, 0xEE), Qt::black, QColor(0x33, 0x99, 0xFF));
}

void CMFCVisualManagerOffice2007::SetStyle(Style style)
{
    // Stored before applying, because basePalette reads the style back from look().
    look().officeStyle = style;
    if (auto* present = DynamicDowncast<CMFCVisualManagerOffice2007>(look().manager.get()))
        apply(*present);
}

CMFCVisualManagerOffice2007::Style CMFCVisualManagerOffice2007::GetStyle() { return look().officeStyle; }

QPalette CMFCVisualManagerOffice2007::basePalette() const
{
    switch (look().officeStyle) {
    case Office2007_ObsidianBlack:
        return paletteOf(QColor(0x53, 0x53, 0x53), QColor(0xF0, 0xF0, 0xF0), QColor(0xFF, 0xBD, 0x69),
                         QColor(0x3B, 0x3B, 0x3B));
    case Office2007_Aqua: return paletteOf(QColor(0xC9, 0xD3, 0xE2), Qt::black, QColor(0x7B, 0xA7, 0xD8));
    case Office2007_Silver: return paletteOf(QColor(0xDD, 0xE1, 0xE6), Qt::black, QColor(0x9B, 0xA9, 0xBC));
    // A value outside the enum also gets the Luna blue palette.
    case Office2007_LunaBlue:
    default: return paletteOf(QColor(0xC4, 0xD6, 0xEC), QColor(0x15, 0x42, 0x8B), QColor(0xFF, 0xD5, 0x8D));
    }
}

void AFX_GLOBAL_DATA::SetHighContrastMode(int scheme)
{
    // Both flags are assigned on each call, so they cannot both end up set here, and a number
    // other than 1 or 2 turns high contrast off.
    m_bIsBlackHighContrast = scheme == 1;
    m_bIsWhiteHighContrast = scheme == 2;
}

void AFX_GLOBAL_DATA::UpdateSysColors()
{
    // Reads the stored pointer rather than calling GetInstance, so a change of system colours does
    // not create a manager.
    if (CMFCVisualManager* manager = look().manager.get())
        manager->OnUpdateSystemColors();
}

AFX_GLOBAL_DATA& GetGlobalData()
{
    static AFX_GLOBAL_DATA data;
    return data;
}
