#include "ui/AlertSheet.h"

#include <QAbstractButton>
#include <QMessageBox>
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
    box->setText(content.messageText);
    box->setInformativeText(content.informativeText);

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
    QMessageBox *box = makeBox(window, content, std::move(completion));
    box->setWindowModality(Qt::WindowModal);
    box->open();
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
