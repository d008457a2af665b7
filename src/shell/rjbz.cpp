/*
 * Builds a help window with tabs and a frameless about box. Activating the help window resets it
 * to one tab that shows the local readme.htm. Its buttons then add or raise further tabs, open the
 * product site in the user's browser, or run another dialog modally. The three browsers live as
 * long as the window, and only their membership in the tab widget changes.
 */
#include "shell/rjbz.h"

#include "admin/mryt.h"
#include "core/comm.h"
#include "core/settings.h"
#include "shell/guide.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

using namespace sales;

QPointer<TF_Rjbz> F_Rjbz;
QPointer<TF_About> F_About;

namespace {

QString HomePage()
{
    // A configured address wins over the built-in one. It is read on each call, so a changed
    // setting takes effect at the next click.
    return HomePageUrlValue.isEmpty() ? HomePageUrl() : HomePageUrlValue;
}

QTextBrowser* Browser(QWidget* parent, const QString& name)
{
    auto* b = new QTextBrowser(parent);
    b->setObjectName(name);
    // Without this the browser would try to load a web link as its own document instead of handing
    // it to the desktop.
    b->setOpenExternalLinks(true);
    return b;
}

// A page of ours that leads to the product's site in the user's browser.
QString SitePage(const QString& title)
{
    const QString url = HomePage().toHtmlEscaped();
    // Both values go into one arg call, so a percent sequence inside them, such as %20 in the
    // address, is not taken for a placeholder and replaced again.
    return QStringLiteral("<h2>%1</h2><p>请访问：<a href=\"%2\">%2</a></p>").arg(title.toHtmlEscaped(), url);
}

} // namespace

TF_About::TF_About(QWidget* parent) : TForm(QStringLiteral("F_About"), QStringLiteral("关于软件"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(454, 303);
    Image1 = MakeLabel(this, QStringLiteral("<div style='font-size:22pt;font-weight:bold'>Zelvo工业进销存管理系统</div>"
                                            "<p>采购 · 销售 · 库存 · 生产 · 往来账务 · 统计分析</p>"
                                            "<p style='color:gray'>点击关闭</p>"),
                       QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAutoFillBackground(true);
    Image1->setStyleSheet(QStringLiteral("background:#1f4e8c;color:white;"));
    // A QLabel has no clicked signal, so the form watches the label's events itself.
    Image1->installEventFilter(this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Image1);
    bindKey(Qt::Key_Escape, [this] { close(); });
}

bool TF_About::eventFilter(QObject* o, QEvent* e)
{
    // Acts on the release, so the whole click is over before the box closes. Returning true keeps
    // the event from the label.
    if (o == Image1 && e->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return TForm::eventFilter(o, e);
}

TF_Rjbz::TF_Rjbz(QWidget* parent) : TForm(QStringLiteral("F_Rjbz"), QStringLiteral("软件帮助"), parent)
{
    btn_Jszc = MakeButton(this, QStringLiteral("btn_Jszc"), QStringLiteral("技术支持"),
                          [] { QDesktopServices::openUrl(QUrl(HomePage())); });
    btn_Feed = MakeButton(this, QStringLiteral("btn_Feed"), QStringLiteral("客户反馈"),
                          [this] { showTab(Web3, QStringLiteral("客户反馈")); });
    btn_Help = MakeButton(this, QStringLiteral("btn_Help"), QStringLiteral("软件帮助"),
                          [this] { showTab(Web2, QStringLiteral("软件帮助")); });
    btn_Guide = MakeButton(this, QStringLiteral("btn_Guide"), QStringLiteral("使用向导"), [] { Kept(F_Guide)->exec(); });
    btn_Guide->hide();
    btn_Mryt = MakeButton(this, QStringLiteral("btn_Mryt"), QStringLiteral("每日一贴"), [] { Kept(F_Mryt)->exec(); });
    btn_About = MakeButton(this, QStringLiteral("btn_About"), QStringLiteral("关于软件"), [] { Kept(F_About)->exec(); });
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // The browsers are children of the tab widget but not yet pages: indexOf gives -1 for them
    // until addTab is called.
    Web1 = Browser(cxPage, QStringLiteral("Web1"));
    Web2 = Browser(cxPage, QStringLiteral("Web2"));
    Web3 = Browser(cxPage, QStringLiteral("Web3"));
    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btn_Jszc, btn_Feed, btn_Help, btn_Guide, btn_Mryt, btn_About})
        top->addWidget(w);
    top->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(cxPage, 1);
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(820, 560);
}

bool TF_Rjbz::tabShown(QWidget* web) const
{
    return cxPage->indexOf(web) >= 0;
}

void TF_Rjbz::showTab(QTextBrowser* web, const QString& caption)
{
    // The page has to be added first, because setCurrentWidget only works on a widget that is
    // already a page. The text is set anew on each call, so it carries the current address.
    if (!tabShown(web)) cxPage->addTab(web, caption);
    cxPage->setCurrentWidget(web);
    web->setHtml(SitePage(caption));
}

void TF_Rjbz::FormActivate()
{
    while (cxPage->count() > 0) cxPage->removeTab(0);
    // The loop above takes index 0 each time because the remaining tabs move down. removeTab does
    // not delete the page, so the browsers can be added again.
    cxPage->addTab(Web1, QStringLiteral("在线帮助"));
    cxPage->setCurrentWidget(Web1);
    // Browsers that are not pages remain children of the tab widget and could be drawn over it
    // unless hidden. The tab widget shows them again when they become the current page.
    Web2->hide();
    Web3->hide();
    Web1->setSource(QUrl::fromLocalFile(QDir(ProgramDir()).filePath(QStringLiteral("readme.htm"))));
}
