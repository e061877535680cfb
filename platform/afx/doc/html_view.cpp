/*
 * Shows HTML in a QTextBrowser, either handed in as text or read from the program's Qt resources.
 * Clicked links go to Navigate, which takes the resource prefix off and passes the name to
 * LoadFromResource, and location_ follows the page last shown.
 */
#include "afx/doc/html_view.h"

#include <QFile>
#include <QTextBrowser>

IMPLEMENT_DYNCREATE(CHtmlView, CView)

QWidget* CHtmlView::CreateViewWidget(QWidget* parent)
{
    auto* browser = new QTextBrowser(parent);
    // The browser must not follow links by itself; each click goes through Navigate, which turns
    // web addresses down.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    // Images and style sheets come from the resources only.
    browser->setSearchPaths({QStringLiteral(":/celvane")});
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                     [this](const QUrl& url) { Navigate(url.toString()); });
    return browser;
}

// The cast relies on CreateViewWidget having made the widget.
QTextBrowser* CHtmlView::browser() const { return static_cast<QTextBrowser*>(widget()); }

bool CHtmlView::LoadFromResource(const QString& name)
{
    if (name.contains(QStringLiteral("..")))
        return false;
    QFile file(QStringLiteral(":/celvane/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The page changes only after the file has opened, so a failed load keeps the old page and
    // location_.
    browser()->setHtml(QString::fromUtf8(file.readAll()));
    location_ = QStringLiteral("qrc:/celvane/") + name;
    return true;
}

void CHtmlView::SetHtml(const QString& html)
{
    browser()->setHtml(html);
    location_ = QStringLiteral("about:page");
}

bool CHtmlView::Navigate(const QString& url)
{
    if (url == QStringLiteral("about:blank")) {
        browser()->clear();
        location_ = url;
        return true;
    }
    QString name = url;
    // The counts are the prefix lengths: 13 characters off "qrc:/celvane/help.html" leave
    // "help.html".
    if (name.startsWith(QStringLiteral("qrc:/celvane/")))
        name.remove(0, 13);
    else if (name.startsWith(QStringLiteral(":/celvane/")))
        name.remove(0, 10);
    else
        return false;
    return LoadFromResource(name);
}

QString CHtmlView::GetHtmlDocument() const { return browser()->toHtml(); }
