#pragma once

#include "web/WebEditorView.h"

#include <QWebEngineView>

class CKEditorBridge;
class CKEditorPage;
class QWebChannel;

// The editor's web view: a transparent view of the local-only editor page,
// whose calls arrive over a web channel through the bridge.
class EditorWebView : public QWebEngineView, public WebEditorView
{
    Q_OBJECT
public:
    EditorWebView(QWidget *parent, Calls calls);
    ~EditorWebView() override;

    QWidget *widget() override { return this; }
    void setHtml(const QString &html, const QUrl &base) override;
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override;

private:
    CKEditorPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    CKEditorBridge *m_bridge = nullptr;
};
