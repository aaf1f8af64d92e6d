/*
 * Makes controls for windows laid out at fixed points and puts them in place. Nothing is
 * remembered between calls; the parent passed in owns what is made.
 */
#include "settings/PreferencesLayout.h"

#include "core/GlobalLoc.h"
#include "foundation/Defaults.h"
#include "kit/KitFont.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

QLabel *PreferencesLayout::rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text + QLatin1Char(':'), parent);
    label->setFont(KitFont::systemFont(13));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setWordWrap(true);
    // The width is fixed and the height follows from the wrapping, so a long text grows downwards.
    label->resize(labelWidth, label->heightForWidth(labelWidth));
    return label;
}

QComboBox *PreferencesLayout::appearancePopUp(QWidget *parent)
{
    auto *popUp = new QComboBox(parent);
    popUp->setFont(KitFont::systemFont(13));
    fillAppearancePopUp(popUp);
    return popUp;
}

void PreferencesLayout::fillAppearancePopUp(QComboBox *popUp)
{
    popUp->clear();
    popUp->addItem(GlobalLoc::text(QStringLiteral("settings-ui-default")));
    popUp->addItem(GlobalLoc::text(QStringLiteral("settings-ui-light")));
    popUp->addItem(GlobalLoc::text(QStringLiteral("settings-ui-dark")));
    const qint64 stored = Defaults::integer(QStringLiteral("UiAppearance"));
    // The item index is the stored value, so the order of the items above must stay: 2 selects
    // dark, while 3 or -1 falls back to 0.
    popUp->setCurrentIndex(stored >= 0 && stored <= 2 ? int(stored) : 0);
}

QWidget *PreferencesLayout::radioGroup(const QList<std::pair<int, QString>> &cells, QWidget *parent,
                                       QButtonGroup **group)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *buttons = new QButtonGroup(box);
    for (const auto &[tag, title] : cells) {
        auto *cell = new QRadioButton(title, box);
        cell->setFont(KitFont::systemFont(13));
        layout->addWidget(cell);
        // A tag of -1 would not survive, since QButtonGroup then assigns an id of its own.
        buttons->addButton(cell, tag);
    }
    *group = buttons;
    return box;
}

void PreferencesLayout::placeAt(QWidget *widget, const QPoint &origin)
{
    widget->move(origin);
    // A child added to a parent that is already visible stays hidden until it is shown.
    widget->show();
}

void PreferencesLayout::placeFitted(QWidget *widget, const QPoint &origin)
{
    widget->resize(widget->sizeHint());
    placeAt(widget, origin);
}
