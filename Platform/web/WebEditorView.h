#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QUrl;
class QWidget;

// The web view that shows the editor page, as the program sees it: the web
// engine's own classes stay inside the loadable web module (see WebModule),
// so nothing outside it depends on them. Everything here is defined in the
// header, since the module cannot call back into code of the program.
class WebEditorView
{
public:
    // What the page reports, each on the main thread.
    struct Calls
    {
        std::function<void(const QString &data)> dataDidChange;
        std::function<void()> instanceReady;
        std::function<void()> openColorPanel;
        std::function<void()> openFontPanel;
        std::function<void(bool ok)> loadFinished;
    };

    virtual ~WebEditorView() = default;

    // The view itself; its parent owns it.
    virtual QWidget *widget() = 0;
    // Shows html as a page whose relative addresses resolve against base.
    virtual void setHtml(const QString &html, const QUrl &base) = 0;
    // Runs script in the page; done, when given, receives its result.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
};
