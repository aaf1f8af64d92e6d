#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class CKEditorDelegate;
class QColorDialog;
class QFontDialog;
class QLabel;
class WebEditorView;

// The HTML editor: a transparent web view that loads a small page, which
// turns a text area into one instance ("editor") of the rich-text editor
// installed on the system. The page pushes its content over a web channel on
// every change and the view keeps a mirror of it, so data() reads at once
// (a web view can only answer scripts asynchronously).
//
// The web view comes from the web module, loaded with the first editor;
// when the module cannot be loaded the editor shows why in its place and
// never becomes ready.
//
// Content goes to the page as data (a JSON string argument), never spliced
// into script text, so no character of it can end or change the script.
// The page loads only local files; every other request is refused.
class CKEditor : public QWidget
{
    Q_OBJECT
public:
    // The editor's folder as the system package installs it.
    static QString defaultEditorFolder();
    // The configuration used when none is given: the instance fills the
    // view and reports that it is ready.
    static QString defaultConfig();

    explicit CKEditor(QWidget *parent = nullptr);
    ~CKEditor() override;

    void setEditorDelegate(CKEditorDelegate *delegate) { m_editorDelegate = delegate; }
    CKEditorDelegate *editorDelegate() const { return m_editorDelegate; }
    // Where the page loads the editor from; defaultEditorFolder() unless set.
    void setEditorFolder(const QString &folder) { m_editorFolder = folder; }
    QString editorFolder() const { return m_editorFolder; }

    // Loads the editor page; a new load loses the content. config is a
    // script object literal of the editor's configuration (the program's
    // own text, never outside input).
    void replaceEditor();
    void replaceEditorWithConfig(const QString &config);

    // The content as the page last reported it, or as last set.
    QString data() const { return m_data; }
    // Replaces the content; without effect until the instance is ready.
    void setData(const QString &text);
    bool isInstanceReady() const { return m_instanceReady; }

    // Whether the web view exists; if not, unavailableReason() says why.
    bool hasWebView() const { return m_view != nullptr; }
    // The editor cannot be used: no web view, or the page loaded without
    // the editor (its files missing or broken). The view then says so in
    // place of the page and the delegate hears editorUnavailable once.
    bool isUnavailable() const { return m_unavailable; }
    QString unavailableReason() const { return m_unavailableReason; }
    // Runs script in the page (nothing without a web view); done, when
    // given, receives its result on the main thread.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done = {});

    // The page text for a configuration; public for tests.
    static QString pageText(const QString &config);
    // The script that hands text to the editor instance as a JSON string.
    static QString setDataScript(const QString &text);

    // The font panel's change: a change check when the content differs from
    // the last report; the panel's choice itself is not applied.
    void changeFont();

Q_SIGNALS:
    // The page finished loading (ok false when it failed).
    void loadFinished(bool ok);

private:
    void showUnavailable();
    void pageLoaded(bool ok);
    void setUnavailable(const QString &reason);
    // Calls of the page.
    void dataDidChange(const QString &data);
    void instanceReady();
    void openColorPanel();
    void openFontPanel();

    WebEditorView *m_view = nullptr;
    QString m_unavailableReason;
    CKEditorDelegate *m_editorDelegate = nullptr;
    QString m_editorFolder;
    QString m_data;
    // None until the first change check, so the first check reports.
    std::optional<QString> m_previousData;
    bool m_instanceReady = false;
    bool m_unavailable = false;
    QLabel *m_unavailableLabel = nullptr;
    QPointer<QColorDialog> m_colorPanel;
    QPointer<QFontDialog> m_fontPanel;
};
