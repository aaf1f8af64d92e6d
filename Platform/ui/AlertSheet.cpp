#include "ui/AlertSheet.h"

#include "foundation/ShownText.h"

#include <QAbstractButton>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

const char *const indexProperty = "vdAlertButtonIndex";

QMessageBox::Icon iconOf(AlertSheet::Style style)
{
    switch (style) {
    case AlertSheet::Style::Warning:
        return QMessageBox::Warning;
    case AlertSheet::Style::Critical:
        return QMessageBox::Critical;
    case AlertSheet::Style::Informational:
        break;
    }
    return QMessageBox::Information;
}

// The sheets of one window, shown one at a time in the order they came, as
// the window's child. A sheet asked for while its window is not shown yet
// (a window still being built) opens once the event loop runs again, after
// the window was shown, so that it stands above it.
class SheetQueue : public QObject
{
public:
    static SheetQueue *of(QWidget *window)
    {
        // No meta-object of its own, so it is recognised by its type.
        for (QObject *child : window->children()) {
            if (auto *queue = dynamic_cast<SheetQueue *>(child))
                return queue;
        }
        return new SheetQueue(window);
    }

    void add(QMessageBox *box)
    {
        m_waiting.append(box);
        // Ends before it was shown (answered by code): it leaves the queue.
        connect(box, &QDialog::finished, this, [this, box] { ended(box); });
        connect(box, &QObject::destroyed, this, [this](QObject *gone) { ended(gone); });
        if (m_window->isVisible())
            showNext();
        else
            QMetaObject::invokeMethod(this, &SheetQueue::showNext, Qt::QueuedConnection);
    }

private:
    explicit SheetQueue(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
    }

    // A box being destroyed may already have stopped being a message box
    // (its own destructor has run) while its guards still point at it: it
    // is compared and kept as a plain object only.
    void ended(const QObject *box)
    {
        m_waiting.removeIf([box](const QPointer<QObject> &waiting) { return waiting.isNull() || waiting == box; });
        if (!m_shown || m_shown == box) {
            m_shown = nullptr;
            showNext();
        }
    }

    void showNext()
    {
        // A sheet hidden with its window, unanswered, holds up no other.
        if (auto *shown = qobject_cast<QMessageBox *>(m_shown.data()); shown && shown->isVisible())
            return;
        m_shown = nullptr;
        m_waiting.removeIf([](const QPointer<QObject> &waiting) { return waiting.isNull(); });
        if (m_waiting.isEmpty())
            return;
        m_shown = m_waiting.takeFirst();
        if (auto *next = qobject_cast<QMessageBox *>(m_shown.data())) {
            next->open();
            next->raise();
        }
    }

    QWidget *m_window;
    QList<QPointer<QObject>> m_waiting;
    QPointer<QObject> m_shown;
};

QAbstractButton *buttonWithIndex(const QMessageBox *box, int index)
{
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons) {
        if (button->property(indexProperty).toInt() == index)
            return button;
    }
    return nullptr;
}

} // namespace

QMessageBox *AlertSheet::makeBox(QWidget *parent, const Content &content, Completion completion)
{
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(iconOf(content.style));
    // Alerts may quote contact data of any size; laid out whole, a huge
    // text would hold the window.
    box->setText(ShownText::cut(content.messageText));
    box->setInformativeText(ShownText::cut(content.informativeText));

    QStringList titles = content.buttons;
    if (titles.isEmpty())
        titles.append(QMessageBox::tr("OK"));
    // Same-role buttons are laid out in the order they were added; adding the
    // last one first puts the first one at the right.
    for (int index = int(titles.size()) - 1; index >= 0; --index) {
        QPushButton *button = box->addButton(titles.at(index), QMessageBox::ActionRole);
        button->setProperty(indexProperty, index);
    }
    box->setDefaultButton(qobject_cast<QPushButton *>(buttonWithIndex(box, 0)));
    const int escape = content.escapeButton >= 0 && content.escapeButton < titles.size() ? content.escapeButton : 0;
    box->setEscapeButton(buttonWithIndex(box, escape));

    // Completes exactly once, whichever way the box ends.
    auto done = std::make_shared<bool>(false);
    QObject::connect(box, &QMessageBox::finished, box, [box, escape, done, completion = std::move(completion)] {
        if (*done)
            return;
        *done = true;
        const QAbstractButton *clicked = box->clickedButton();
        const int index = clicked ? clicked->property(indexProperty).toInt() : escape;
        if (completion)
            completion(index);
    });
    return box;
}

QMessageBox *AlertSheet::beginSheetModalForWindow(QWidget *window, const Content &content, Completion completion)
{
    if (!window)
        return showApplicationModal(content, std::move(completion));
    window = window->window();
    QMessageBox *box = makeBox(window, content, std::move(completion));
    box->setWindowModality(Qt::WindowModal);
    SheetQueue::of(window)->add(box);
    return box;
}

QMessageBox *AlertSheet::showApplicationModal(const Content &content, Completion completion)
{
    QMessageBox *box = makeBox(nullptr, content, std::move(completion));
    // open() would make the box window-modal; show() keeps the modality set.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}

int AlertSheet::indexOfButtonTitled(const QMessageBox *box, const QString &title)
{
    if (!box)
        return -1;
    const QList<QAbstractButton *> buttons = box->buttons();
    for (const QAbstractButton *button : buttons) {
        if (button->text() == title)
            return button->property(indexProperty).toInt();
    }
    return -1;
}

void AlertSheet::pressButton(QMessageBox *box, int buttonIndex)
{
    if (!box)
        return;
    if (QAbstractButton *button = buttonWithIndex(box, buttonIndex))
        button->click();
}
