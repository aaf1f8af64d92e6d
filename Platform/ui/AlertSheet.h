#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QMessageBox;
class QWidget;

// A message for the user with ordered buttons: as a sheet on a window
// (window-modal; the rest of the program goes on) or application-modal. Both
// return at once; the completion runs once, on the main thread, with the
// index of the pressed button in the order the buttons were given. Escape
// and closing the box count as the escape button.
//
// A window shows one sheet at a time, above itself: a further sheet waits
// until the shown one is answered, and a sheet for a window that is not
// shown yet opens once the event loop runs again (after the window came up).
//
// The first button is the default button and stands rightmost, where the
// desktop puts the affirmative answer; the others follow leftwards.
class AlertSheet
{
public:
    enum class Style { Informational, Warning, Critical };

    struct Content
    {
        Style style = Style::Informational;
        QString messageText;
        QString informativeText;
        QStringList buttons;
        // Index of the button that Escape answers; -1 means the first one.
        int escapeButton = -1;
    };

    using Completion = std::function<void(int buttonIndex)>;

    // A sheet on the window; without a window the alert is application-modal.
    static QMessageBox *beginSheetModalForWindow(QWidget *window, const Content &content,
                                                 Completion completion = {});
    static QMessageBox *showApplicationModal(const Content &content, Completion completion = {});

    // The index the box carries for one of its buttons, -1 for none; lets a
    // caller (or a test) find a button of an open box by its position.
    static int indexOfButtonTitled(const QMessageBox *box, const QString &title);
    static void pressButton(QMessageBox *box, int buttonIndex);

private:
    static QMessageBox *makeBox(QWidget *parent, const Content &content, Completion completion);
};
