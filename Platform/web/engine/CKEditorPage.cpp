/*
 * Confines the editor page at two points, navigation and resource requests, which both rest on the
 * same test of the address's scheme. Script errors go to the program's log, and lesser console
 * messages are dropped.
 */
#include "web/engine/CKEditorPage.h"

#include <QDebug>

CKEditorPage::CKEditorPage(QObject *parent)
    : QWebEnginePage(parent)
{
    setUrlRequestInterceptor(&m_localOnly);
}

bool CKEditorPage::isLocalUrl(const QUrl &url)
{
    // An address without a scheme yields an empty string here and so counts as not local.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("file") || scheme == QLatin1String("data") || scheme == QLatin1String("blob")
        || scheme == QLatin1String("qrc") || scheme == QLatin1String("about");
}

bool CKEditorPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // The editor's own inner frames load blank documents; the main frame only
    // ever shows the page the view loaded itself.
    if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted)
        return false;
    // Link clicks and form submissions were refused above even for local targets; other navigation
    // needs a local scheme.
    return isLocalUrl(url);
}

void CKEditorPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                           int lineNumber, const QString &sourceID)
{
    if (level == ErrorMessageLevel)
        qWarning().noquote() << "editor page:" << message << sourceID << lineNumber;
}

void CKEditorPage::LocalOnly::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!isLocalUrl(info.requestUrl()))
        info.block(true);
}
