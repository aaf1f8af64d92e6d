#pragma once

#include <QString>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPoint;
class QWidget;

// Small helpers for the panes and the display window, which place their
// controls at fixed points like the rest of the program's windows.
class PreferencesLayout
{
public:
    // Row labels end just before the column of controls at x = 222.
    static constexpr int labelWidth = 212;

    // A row label: the text followed by ":", right-aligned up to the
    // control column.
    static QLabel *rowLabel(const QString &text, QWidget *parent);
    // The appearance choice shared by the General pane and the display
    // window: follow the desktop, light, dark; the stored choice selected.
    static QComboBox *appearancePopUp(QWidget *parent);
    static void fillAppearancePopUp(QComboBox *popUp);
    // Radio buttons stacked from the top, each with its tag as id.
    static QWidget *radioGroup(const QList<std::pair<int, QString>> &cells, QWidget *parent, QButtonGroup **group);

    static void placeAt(QWidget *widget, const QPoint &origin);
    static void placeFitted(QWidget *widget, const QPoint &origin);
};
