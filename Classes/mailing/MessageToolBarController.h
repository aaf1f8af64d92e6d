#pragma once

#include <QObject>
#include <QPointer>

class QMainWindow;
class QPushButton;
class QToolBar;
class ToolBox;

// The message composer's toolbar: Cancel, the HTML switch and Save, with
// flexible space between them. Save starts disabled; the composer enables it
// while there are unsaved changes.
class MessageToolBarController : public QObject
{
    Q_OBJECT
public:
    explicit MessageToolBarController(QObject *parent = nullptr);

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // Builds the toolbar into the window.
    void install(QMainWindow *window);

    void enableButtonSave(bool enable);
    void setButtonHtmlOn(bool on);

    QPushButton *buttonCancel() const { return m_buttonCancel; }
    QPushButton *buttonHtml() const { return m_buttonHtml; }
    QPushButton *buttonSave() const { return m_buttonSave; }

Q_SIGNALS:
    void buttonCancelPressed();
    // The switch's new state: on is HTML.
    void buttonHtmlPressed(bool on);
    void buttonSavePressed();

private:
    ToolBox *m_toolBox = nullptr;
    QPointer<QToolBar> m_toolBar;
    QPushButton *m_buttonCancel = nullptr;
    QPushButton *m_buttonHtml = nullptr;
    QPushButton *m_buttonSave = nullptr;
};
