#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

// The light or dark appearance of the desktop widgets. Following the system
// keeps the desktop's own style and palette and reads its scheme from the
// palette's lightness; a forced light or dark appearance switches to the
// Fusion style with a light or dark palette, since only Fusion draws every
// palette faithfully.
//
// The desktop tells of a changed scheme with theme and palette change events;
// they are gathered into one systemAppearanceChanged() per change of the
// scheme. Changes this class causes itself are not reported. Main thread only.
class UiAppearance : public QObject
{
    Q_OBJECT
public:
    enum class Choice { System = 0, Light = 1, Dark = 2 };

    static UiAppearance *instance();

    // The desktop's scheme as last seen while the system was followed.
    bool systemIsDark() const { return m_systemDark; }
    Choice choice() const { return m_choice; }
    // The appearance in force: the forced one, else the desktop's.
    bool isDark() const;

    // A stored choice number (0, 1, 2) as a choice; anything else follows the system.
    static Choice choiceFromSetting(qint64 value);
    // Applies the choice to the application's style and palette; nothing when
    // it is already in force.
    void applyChoice(Choice choice);

    static QPalette lightPalette();
    static QPalette darkPalette();
    // Whether a palette reads as dark (its window colour is darker than mid grey).
    static bool paletteIsDark(const QPalette &palette);

Q_SIGNALS:
    // The desktop's scheme changed while the system is followed.
    void systemAppearanceChanged(bool systemDark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    UiAppearance();
    void scheduleCheck();
    void checkSystemScheme();
    void setStyleAndPalette(const QString &styleName, const QPalette &palette);

    Choice m_choice = Choice::System;
    bool m_systemDark = false;
    bool m_applying = false;
    bool m_checkPending = false;
    QString m_desktopStyle;
};
