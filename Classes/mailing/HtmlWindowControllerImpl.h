#pragma once

#include "mailing/HtmlWindowController.h"
#include "web/CKEditorDelegate.h"

#include <QObject>
#include <QPointer>

class QMainWindow;
class QPlainTextEdit;

// The developer's test window of the HTML editor: the editor beside a text
// view that shows its HTML source live. It opens with "<b>Hello</b> World!"
// once the editor is ready.
class HtmlWindowControllerImpl : public QObject, public HtmlWindowController, public CKEditorDelegate
{
    Q_OBJECT
public:
    static inline const QString frameKey = QStringLiteral("html-window-frame");

    HtmlWindowControllerImpl();
    ~HtmlWindowControllerImpl() override;

    void setToolBox(ToolBox *toolBox) override { m_toolBox = toolBox; }
    QWidget *window() const override;
    void showWindow() override;
    void close() override;
    // Gives the window its stored frame, when one is stored.
    void windowSizeAndPos();

    CKEditor *editor() const { return m_editor; }
    QPlainTextEdit *textView() const { return m_textView; }

    void editorDidChangeData(CKEditor *editor, const QString &data) override;
    void instanceReadyInEditor(CKEditor *editor) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadWindow();
    void storeFrame();

    ToolBox *m_toolBox = nullptr;
    mutable QPointer<QMainWindow> m_window;
    CKEditor *m_editor = nullptr;
    QPlainTextEdit *m_textView = nullptr;
};
