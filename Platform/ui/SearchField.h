#pragma once

#include <QLineEdit>
#include <QPointer>

class QAction;
#include <QMenu>

// A search field: a line edit with a clear button and, when given one, a
// menu of options (checkable items found by tag, MenuTags) behind the
// magnifier at its start.
//
// The end of an edit is reported once per edit: an edit begins with the
// first change the user makes and ends at Return or when the field loses the
// focus, whichever comes first. Changes the program makes (setText) begin no
// edit.
class SearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit SearchField(QWidget *parent = nullptr);

    // The menu behind the magnifier (not owned); none shows no menu.
    QMenu *searchMenuTemplate() const { return m_menu; }
    void setSearchMenuTemplate(QMenu *menu);
    // Opens the options menu below the field, as a click on the magnifier does.
    void showSearchMenu();

    // Whether an edit is under way (begun and not yet ended).
    bool isEditing() const { return m_editing; }

Q_SIGNALS:
    // The user changed the text (typing, pasting, the clear button).
    void searchChanged(const QString &text);
    // The edit ended; sent once per edit.
    void editingEnded();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void endEditing();

    QPointer<QMenu> m_menu;
    QAction *m_menuAction = nullptr;
    bool m_editing = false;
};
