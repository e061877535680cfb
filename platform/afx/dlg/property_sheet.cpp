#include "afx/dlg/property_sheet.h"

#include "afx/app/report.h"
#include "afx/app/winapp.h"
#include "afx/dlg/screen_fit.h"
#include "afx/wnd/message_queue.h"
#include "afx/wnd/modal_activation.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWizard>

#include <memory>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// QWizard that goes only where the sheet sends it: nextId() answers the
// move the sheet decided (no page code runs in it; Qt calls it often).
class SheetWizard : public QWizard {
public:
    int pending = -1;
    CPropertySheet* sheet = nullptr;
    int nextId() const override { return pending; }

protected:
    void reject() override
    {
        if (sheet)
            sheet->pageKey(IDCANCEL);
    }
};

// The sheet's dialog: Enter is OK, Esc and a close request Cancel.
class SheetDialog : public QDialog {
public:
    CPropertySheet* sheet = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (sheet && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            sheet->pageKey(IDOK);
            return;
        }
        QDialog::keyPressEvent(event);
    }
    void reject() override
    {
        if (sheet)
            sheet->pageKey(IDCANCEL);
    }
};

bool takesFocus(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled(); }

// The control of page that takes the focus when the page comes to the
// front: its default button when it has one, else the first control in tab
// order; for a radio of a group, the group's checked radio.
QWidget* pageFocusTarget(QWidget* page)
{
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (b->isDefault() && takesFocus(b))
            return b;
    QWidget* first = nullptr;
    for (QWidget* w = page->nextInFocusChain(); w && w != page && !first; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && takesFocus(w))
            first = w;
    if (auto* radio = qobject_cast<QRadioButton*>(first); radio && !radio->isChecked() && radio->group())
        if (QAbstractButton* checked = radio->group()->checkedButton(); checked && takesFocus(checked))
            return checked;
    return first;
}

} // namespace

// ---- page ----

CPropertyPage::CPropertyPage(UINT templateId, const QString& caption) : CDialog(templateId), caption_(caption) {}

CPropertyPage::CPropertyPage(const Resources::DialogTemplate& dialogTemplate, const QString& caption)
    : CDialog(dialogTemplate, nullptr), caption_(caption)
{
}

namespace {
std::optional<QFont>& pageFontSetting()
{
    static std::optional<QFont> font; // user-interface thread only
    return font;
}
} // namespace

void CPropertyPage::setPageFont(const std::optional<QFont>& font) { pageFontSetting() = font; }

QFont CPropertyPage::pageFont() { return pageFontSetting().value_or(defaultFont()); }

bool CPropertyPage::OnApply()
{
    OnOK();
    modified_ = false;
    return true;
}

QString CPropertyPage::caption() const { return caption_.isEmpty() ? template_.caption : caption_; }

void CPropertyPage::keyCommand(UINT id)
{
    if (sheet_)
        sheet_->pageKey(id);
}

// ---- sheet ----

CPropertySheet::CPropertySheet(const QString& caption, CWnd* parent, int selectPage)
    : caption_(caption), parent_(parent), active_(selectPage)
{
}

CPropertySheet::~CPropertySheet()
{
    // The tab widget outlives this object until its window is deleted, and
    // the pages' windows leaving it then change its current tab.
    if (tabs_)
        QObject::disconnect(tabs_, nullptr, nullptr, nullptr);
    if (m_hWnd != nullHwnd)
        DestroyWindow();
}

const MessageMap* CPropertySheet::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onMessage<&CPropertySheet::OnSetWizButtons>(PSM_SETWIZBUTTONS),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* CPropertySheet::GetMessageMap() const { return GetThisMessageMap(); }

void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->sheet_ = this;
    pages_.push_back(page);
    shown_.push_back(false);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < int(pages_.size()) ? pages_[std::size_t(index)] : nullptr;
}

QWizard* CPropertySheet::wizard() const { return qobject_cast<QWizard*>(widget()); }

namespace {

// The sheet's window without its pages: a wizard with our Back, Next,
// Finish and Cancel, or a dialog of tabs (set in tabs) over OK, Cancel and
// Apply. The buttons press owner's; a window without an owner only
// measures.
QWidget* makeSheetWindow(CPropertySheet* owner, bool wizard, const QString& caption, bool applyShown, QTabWidget** tabs)
{
    *tabs = nullptr;
    if (wizard) {
        auto* w = new SheetWizard;
        w->sheet = owner;
        w->setWindowTitle(caption);
        w->setOption(QWizard::NoDefaultButton);
        w->setButtonText(QWizard::CustomButton1, QStringLiteral("< 戻る(&B)"));
        w->setButtonText(QWizard::CustomButton2, QStringLiteral("次へ(&N) >"));
        w->setButtonText(QWizard::CustomButton3, QStringLiteral("完了"));
        w->setButtonText(QWizard::CancelButton, QStringLiteral("キャンセル"));
        w->setOption(QWizard::HaveCustomButton1);
        w->setOption(QWizard::HaveCustomButton2);
        w->setOption(QWizard::HaveCustomButton3);
        w->setButtonLayout({QWizard::Stretch, QWizard::CustomButton1, QWizard::CustomButton2, QWizard::CustomButton3,
                            QWizard::CancelButton});
        if (owner)
            QObject::connect(w, &QWizard::customButtonClicked, w, [owner](int which) {
                AfxCallGuardedVoid(QStringLiteral("wizard button"), [&] {
                    if (which == QWizard::CustomButton1)
                        owner->PressButton(PSBTN_BACK);
                    else if (which == QWizard::CustomButton2)
                        owner->PressButton(PSBTN_NEXT);
                    else if (which == QWizard::CustomButton3)
                        owner->PressButton(PSBTN_FINISH);
                });
            });
        return w;
    }
    auto* d = new SheetDialog;
    d->sheet = owner;
    d->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(d);
    *tabs = new QTabWidget;
    layout->addWidget(*tabs);
    auto* box = new QDialogButtonBox;
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    QPushButton* apply = box->addButton(QStringLiteral("適用(&A)"), QDialogButtonBox::ApplyRole);
    for (QPushButton* b : {ok, cancel, apply})
        b->setAutoDefault(false);
    apply->setVisible(applyShown);
    if (owner) {
        QObject::connect(ok, &QPushButton::clicked, d, [owner] { owner->PressButton(PSBTN_OK); });
        QObject::connect(cancel, &QPushButton::clicked, d, [owner] { owner->PressButton(PSBTN_CANCEL); });
        QObject::connect(apply, &QPushButton::clicked, d, [owner] { owner->PressButton(PSBTN_APPLYNOW); });
    }
    layout->addWidget(box);
    return d;
}

// Puts a page's window in the sheet's: a wizard page titled with its
// caption, or a tab.
void addPageWindow(QWidget* window, QTabWidget* tabs, int index, QWidget* content, const QString& caption)
{
    if (tabs) {
        tabs->addTab(content, caption);
        return;
    }
    auto* holder = new QWizardPage;
    holder->setTitle(caption);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    static_cast<QWizard*>(window)->setPage(index, holder);
}

// Every page of a wizard holds the largest page's room, so that the wizard
// keeps one size whichever page is in front (QWizard would take the size of
// the page in front, growing as a larger page comes).
void holdLargestPage(QWizard* wizard, const QSize& largest)
{
    for (const int id : wizard->pageIds())
        wizard->page(id)->setMinimumSize(largest);
}

} // namespace

QSize CPropertySheet::windowSizeFor(const std::vector<QSize>& pageSizes) const
{
    QTabWidget* tabs = nullptr;
    const std::unique_ptr<QWidget> probe(
        makeSheetWindow(nullptr, wizard_, caption_, !(m_psh.dwFlags & PSH_NOAPPLYNOW), &tabs));
    QSize largest(0, 0);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        auto* content = new QWidget;
        content->setFixedSize(pageSizes[i]);
        addPageWindow(probe.get(), tabs, int(i), content, pages_[i]->caption());
        largest = largest.expandedTo(pageSizes[i]);
    }
    if (auto* w = qobject_cast<QWizard*>(probe.get())) {
        holdLargestPage(w, largest);
        // A page in front: its title's row counts.
        w->restart();
    }
    probe->ensurePolished();
    if (QLayout* layout = probe->layout())
        layout->activate();
    return probe->sizeHint().expandedTo(probe->minimumSize()).boundedTo(probe->maximumSize());
}

void CPropertySheet::fitPagesToScreen(QWidget* parentWidget)
{
    std::vector<DialogUnits> units;
    std::vector<QRect> rects;
    for (CPropertyPage* page : pages_) {
        // A missing template fails the build later, as it always has.
        if (!page->loadTemplate())
            return;
        units.push_back(DialogUnits::of(page->ownFont()));
        rects.push_back(page->template_.rect);
    }
    if (units.empty())
        return;
    // One scale for all pages, in steps of the first page's font.
    const double scale =
        ScreenFit::fittingScale(pages_.front()->ownFont(), ScreenFit::room(parentWidget), [&](double by) {
            std::vector<QSize> sizes;
            for (std::size_t i = 0; i < units.size(); ++i)
                sizes.push_back(units[i].scaled(by).toPixels(rects[i]).size());
            return windowSizeFor(sizes);
        });
    for (CPropertyPage* page : pages_)
        page->fitScale_ = scale;
}

bool CPropertySheet::build()
{
    if (widget())
        return true;
    QWidget* parentWidget = parent_ && parent_->widget() ? parent_->widget() : nullptr;
    fitPagesToScreen(parentWidget);
    QTabWidget* tabs = nullptr;
    QWidget* window = makeSheetWindow(this, wizard_, caption_, !(m_psh.dwFlags & PSH_NOAPPLYNOW), &tabs);
    // A sheet made with no parent is the main window's, as a dialog is:
    // transient for it, so that the main window never comes over it.
    AfxMakeOwnedWindow(window, parentWidget, window->windowFlags());
    tabs_ = tabs;
    if (!CreateEx(window, parent_))
        return false;
    QSize largest(0, 0);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        CPropertyPage* page = pages_[i];
        if (!page->buildWindow(this))
            return false;
        page->dialog()->setWindowFlags(Qt::Widget);
        addPageWindow(window, tabs, int(i), page->dialog(), page->caption());
        largest = largest.expandedTo(page->dialog()->size());
    }
    if (QWizard* w = wizard()) {
        holdLargestPage(w, largest);
        // Qt's own Cancel asks the sheet first.
        if (QAbstractButton* c = w->button(QWizard::CancelButton)) {
            c->disconnect();
            QObject::connect(c, &QAbstractButton::clicked, w, [this] { PressButton(PSBTN_CANCEL); });
        }
        return true;
    }
    QObject::connect(tabs_, &QTabWidget::currentChanged, window, [this](int index) {
        if (switching_ || index == active_)
            return;
        AfxCallGuardedVoid(QStringLiteral("page change"), [&] { SetActivePage(index); });
    });
    return true;
}

bool CPropertySheet::enterPage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    if (!shown_[std::size_t(index)]) {
        // First entry: the page's controls take its members.
        page->UpdateData(false);
        page->OnInitDialog();
    }
    if (!page->OnSetActive())
        return false;
    shown_[std::size_t(index)] = true;
    return true;
}

void CPropertySheet::showPage(int index)
{
    active_ = index;
    switching_ = true;
    if (tabs_)
        tabs_->setCurrentIndex(index);
    else if (wizard())
        navigateWizard(index);
    switching_ = false;
    showWizardTitle();
    focusActivePage();
}

// QWizard gives the focus to its own Next button, which this sheet does not
// show: the keys would stay with a control of the page left behind.
void CPropertySheet::focusActivePage()
{
    CPropertyPage* page = GetActivePage();
    QWidget* w = page ? page->widget() : nullptr;
    if (!wizard() || !w || !w->isVisible())
        return;
    if (QWidget* target = pageFocusTarget(w))
        target->setFocus(Qt::TabFocusReason);
    else
        w->setFocus(Qt::TabFocusReason);
}

// A wizard's title bar names the page in front, as the system's wizards do;
// the sheet's own caption stands only for a page without one.
void CPropertySheet::showWizardTitle()
{
    QWizard* w = wizard();
    if (!w)
        return;
    const CPropertyPage* page = GetPage(active_);
    const QString title = page ? page->caption() : QString();
    w->setWindowTitle(title.isEmpty() ? caption_ : title);
}

void CPropertySheet::navigateWizard(int index)
{
    auto* w = static_cast<SheetWizard*>(wizard());
    if (w->currentId() == index)
        return;
    const QList<int> visited = w->visitedIds();
    if (visited.contains(index)) {
        while (w->currentId() != index && w->currentId() != -1)
            w->back();
    } else {
        w->pending = index;
        w->next();
        w->pending = -1;
    }
}

bool CPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    if (!widget()) {
        active_ = index;
        return true;
    }
    if (index == active_ && shown_[std::size_t(index)])
        return true;
    if (CPropertyPage* old = GetActivePage(); old && shown_[std::size_t(active_)] && !old->OnKillActive()) {
        showPage(active_); // the tab goes back
        return false;
    }
    if (!enterPage(index)) {
        showPage(active_);
        return false;
    }
    showPage(index);
    return true;
}

void CPropertySheet::SetWizardButtons(UINT flags) { PostMessage(PSM_SETWIZBUTTONS, 0, LPARAM(flags)); }

LRESULT CPropertySheet::OnSetWizButtons(WPARAM, LPARAM lParam)
{
    buttons_ = SheetRules::WizardButtons::of(UINT(lParam));
    applyButtons();
    return 0;
}

void CPropertySheet::applyButtons()
{
    QWizard* w = wizard();
    if (!w)
        return;
    if (QAbstractButton* b = w->button(QWizard::CustomButton1))
        b->setEnabled(buttons_.backEnabled);
    if (QAbstractButton* b = w->button(QWizard::CustomButton2)) {
        b->setVisible(buttons_.nextShown);
        b->setEnabled(buttons_.nextEnabled);
    }
    if (QAbstractButton* b = w->button(QWizard::CustomButton3)) {
        b->setVisible(buttons_.finishShown);
        b->setEnabled(buttons_.finishEnabled);
    }
}

bool CPropertySheet::applyShownPages()
{
    // Every shown page's data and checks first; a refusal shows that page.
    for (int i = 0; i < GetPageCount(); ++i) {
        if (!shown_[std::size_t(i)])
            continue;
        CPropertyPage* page = GetPage(i);
        const bool ok = i == active_ ? page->OnKillActive() : page->UpdateData(true);
        if (!ok) {
            if (i != active_) {
                switching_ = true;
                active_ = i;
                if (tabs_)
                    tabs_->setCurrentIndex(i);
                switching_ = false;
            }
            return false;
        }
    }
    for (int i = 0; i < GetPageCount(); ++i)
        if (shown_[std::size_t(i)] && !GetPage(i)->OnApply())
            return false;
    return true;
}

bool CPropertySheet::wizardMove(int direction)
{
    CPropertyPage* page = GetActivePage();
    if (!page)
        return false;
    const LRESULT answer = direction > 0 ? page->OnWizardNext() : page->OnWizardBack();
    if (answer == -1)
        return false;
    if (!page->OnKillActive())
        return false;
    std::vector<UINT> ids;
    for (CPropertyPage* p : pages_)
        ids.push_back(p->templateId());
    const int target =
        SheetRules::wizardTarget(active_, direction, answer, ids, [this](int i) { return enterPage(i); });
    if (target < 0) {
        enterPage(active_); // nobody took the move: the page is active again
        return false;
    }
    showPage(target);
    return true;
}

void CPropertySheet::wizardFinish()
{
    CPropertyPage* page = GetActivePage();
    if (!page || !page->OnWizardFinish())
        return;
    EndModalLoop(ID_WIZFINISH);
}

void CPropertySheet::cancel()
{
    CPropertyPage* page = GetActivePage();
    if (page && !page->OnQueryCancel())
        return;
    for (int i = 0; i < GetPageCount(); ++i)
        if (shown_[std::size_t(i)])
            GetPage(i)->OnCancel();
    EndModalLoop(IDCANCEL);
}

bool CPropertySheet::PressButton(int button)
{
    switch (button) {
    case PSBTN_BACK: return wizard_ && buttons_.backEnabled && wizardMove(-1);
    case PSBTN_NEXT: return wizard_ && buttons_.nextShown && buttons_.nextEnabled && wizardMove(+1);
    case PSBTN_FINISH:
        if (!wizard_ || !buttons_.finishEnabled)
            return false;
        wizardFinish();
        return true;
    case PSBTN_OK:
        if (wizard_ || !applyShownPages())
            return false;
        EndModalLoop(IDOK);
        return true;
    case PSBTN_APPLYNOW: return !wizard_ && !(m_psh.dwFlags & PSH_NOAPPLYNOW) && applyShownPages();
    case PSBTN_CANCEL: cancel(); return true;
    default: return false;
    }
}

void CPropertySheet::pageKey(UINT id)
{
    if (id == IDOK)
        PressButton(wizard_ ? (buttons_.finishShown ? PSBTN_FINISH : PSBTN_NEXT) : PSBTN_OK);
    else if (id == IDCANCEL)
        PressButton(PSBTN_CANCEL);
}

std::intptr_t CPropertySheet::DoModal()
{
    if (pages_.empty() || !build())
        return -1;
    // The first page: the selected one, or the next that accepts.
    const int first = std::clamp(active_, 0, GetPageCount() - 1);
    active_ = first;
    int entered = -1;
    for (int i = first; i < GetPageCount() && entered < 0; ++i)
        if (enterPage(i))
            entered = i;
    if (entered < 0)
        entered = first;
    if (wizard_) {
        auto* w = static_cast<SheetWizard*>(wizard());
        w->setStartId(entered);
        w->restart();
        applyButtons();
    }
    showPage(entered);
    const ModalActivation activation;
    widget()->show();
    ScreenFit::keepOnScreen(widget());
    // A modal sheet is the window the keys go to, as a modal dialog is.
    widget()->activateWindow();
    focusActivePage();
    const int result = RunModalLoop();
    {
        const ModalClose closing(*this);
        activation.hideModal(*widget());
    }
    return result;
}
