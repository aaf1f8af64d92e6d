#include "web/engine/EditorWebView.h"

#include "web/engine/CKEditorBridge.h"
#include "web/engine/CKEditorPage.h"

#include <QWebChannel>
#include <QWebEngineSettings>

EditorWebView::EditorWebView(QWidget *parent, Calls calls)
    : QWebEngineView(parent)
{
    m_page = new CKEditorPage(this);
    setPage(m_page);
    // The editor scrolls inside the page; the view itself never does, and
    // shows what lies behind it where the page draws nothing.
    m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_page->setBackgroundColor(Qt::transparent);
    setAttribute(Qt::WA_TranslucentBackground);
    if (calls.loadFinished)
        connect(m_page, &QWebEnginePage::loadFinished, this, calls.loadFinished);

    m_bridge = new CKEditorBridge(std::move(calls), this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("Cocoa"), m_bridge);
    m_page->setWebChannel(m_channel);
}

EditorWebView::~EditorWebView()
{
    // The page goes before the channel and the bridge it calls into.
    setPage(nullptr);
    delete m_page;
}

void EditorWebView::setHtml(const QString &html, const QUrl &base)
{
    m_page->setHtml(html, base);
}

void EditorWebView::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (done)
        m_page->runJavaScript(script, std::move(done));
    else
        m_page->runJavaScript(script);
}
