#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

// The editor's page: local content only. It follows no link and no
// navigation away from the loaded page, and its requests may reach local
// files and in-page data only, so neither the editor nor pasted content can
// make it load anything from the network.
class CKEditorPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit CKEditorPage(QObject *parent = nullptr);

    static bool isLocalUrl(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    class LocalOnly : public QWebEngineUrlRequestInterceptor
    {
    public:
        using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
        void interceptRequest(QWebEngineUrlRequestInfo &info) override;
    };
    LocalOnly m_localOnly;
};
