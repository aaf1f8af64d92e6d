#pragma once

#include "ui/ToolbarDelegate.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QPushButton;
class SCButtonAction;
class Toolbar;
class ToolbarItem;
class ToolBox;

// The print window's toolbar: the Done button in the settings face, the
// settings button in the normal face, the button that switches the preview
// between the pages and the text to edit by hand, and the fonts item, which
// opens the print font dialog like the font button of the settings face.
class PrintToolBarController : public QObject, public ToolbarDelegate
{
    Q_OBJECT
public:
    static inline const QString doneItem = QStringLiteral("DoneButton");
    static inline const QString preferencesItem = QStringLiteral("PreferencesButton");
    static inline const QString fontsItem = QStringLiteral("ShowFonts");
    static inline const QString editTextItem = QStringLiteral("EditText");

    struct Actions
    {
        std::function<void()> done;
        std::function<void()> preferences;
        std::function<void()> fonts;
        std::function<void()> editText;
    };

    PrintToolBarController(Toolbar *toolbar, Actions actions, QObject *parent = nullptr);

    void setToolBox(ToolBox *toolBox) { m_toolBox = toolBox; }
    // Settings face (true) or normal face: the Done button shows only in the
    // first, the settings button only in the second.
    void switchToPreferences(bool preferences);
    bool isPreferences() const { return m_preferences; }
    void buttonsEnabled(bool enabled);
    // The edit button shows whether the preview shows the text to edit.
    void setEditingText(bool editing);
    QPushButton *buttonEditText() const;

    SCButtonAction *buttonDone() const;
    Toolbar *toolbar() const { return m_toolbar; }

    // ToolbarDelegate
    QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) override;
    QStringList toolbarAllowedItemIdentifiers(Toolbar *toolbar) override;
    ToolbarItem *toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier,
                                              bool willBeInsertedIntoToolbar) override;

private:
    QPointer<Toolbar> m_toolbar;
    Actions m_actions;
    ToolBox *m_toolBox = nullptr;
    QPointer<SCButtonAction> m_buttonDone;
    QPointer<QPushButton> m_buttonEditText;
    bool m_preferences = false;
    bool m_editingText = false;
    bool m_enabled = true;
};
