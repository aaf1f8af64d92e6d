/*
 * Switches the application between the desktop's look and a forced light or dark one, and watches
 * the desktop's scheme. applyChoice() changes style and palette through setStyleAndPalette(),
 * which raises m_applying so that eventFilter() ignores the events this causes. Other theme or
 * palette events go through scheduleCheck() to checkSystemScheme(), which compares the palette
 * with m_systemDark and emits the signal only on a difference.
 */
#include "ui/UiAppearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

namespace {
const char *const fusion = "Fusion";
} // namespace

UiAppearance *UiAppearance::instance()
{
    static UiAppearance *appearance = new UiAppearance;
    return appearance;
}

UiAppearance::UiAppearance()
{
    // The application object must exist at the first instance() call: without it no filter is
    // installed, and later calls do not make up for that.
    if (qApp) {
        m_systemDark = paletteIsDark(QGuiApplication::palette());
        qApp->installEventFilter(this);
    }
}

bool UiAppearance::isDark() const
{
    switch (m_choice) {
    case Choice::Light:
        return false;
    case Choice::Dark:
        return true;
    case Choice::System:
        break;
    }
    return m_systemDark;
}

UiAppearance::Choice UiAppearance::choiceFromSetting(qint64 value)
{
    if (value == 1)
        return Choice::Light;
    if (value == 2)
        return Choice::Dark;
    return Choice::System;
}

bool UiAppearance::paletteIsDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255: the dark palette's window colour of 45 reads as dark, a grey
    // of 239 as light.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

QPalette UiAppearance::lightPalette()
{
    std::unique_ptr<QStyle> style(QStyleFactory::create(QLatin1String(fusion)));
    return style ? style->standardPalette() : QPalette(QColor(239, 239, 239));
}

QPalette UiAppearance::darkPalette()
{
    const QColor window(45, 45, 45);
    const QColor base(30, 30, 30);
    const QColor text(225, 225, 225);
    const QColor disabledText(127, 127, 127);
    const QColor highlight(42, 130, 218);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // The bevel shades derive from the window grey of 45: about 67 and 56 on the light side, 36
    // and 30 on the dark side.
    palette.setColor(QPalette::Light, window.lighter(150));
    palette.setColor(QPalette::Midlight, window.lighter(125));
    palette.setColor(QPalette::Mid, window.darker(125));
    palette.setColor(QPalette::Dark, window.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    // setColor() without a group sets every group, so these disabled colours have to come after
    // the general ones or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, window.lighter(130));
    return palette;
}

void UiAppearance::setStyleAndPalette(const QString &styleName, const QPalette &palette)
{
    m_applying = true;
    if (QApplication::style()->name().compare(styleName, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(styleName);
    QApplication::setPalette(palette);
    m_applying = false;
}

void UiAppearance::applyChoice(Choice choice)
{
    if (choice == m_choice || !qApp)
        return;
    // The style is saved only on leaving System, before anything is switched. In System, Dark,
    // Light, System it is taken at the first step; saving it at Dark to Light would record Fusion
    // as the desktop's style.
    if (m_choice == Choice::System)
        m_desktopStyle = QApplication::style()->name();
    m_choice = choice;
    switch (choice) {
    case Choice::Light:
        setStyleAndPalette(QLatin1String(fusion), lightPalette());
        break;
    case Choice::Dark:
        setStyleAndPalette(QLatin1String(fusion), darkPalette());
        break;
    // The palette is reset before it is read, since otherwise the forced one would be measured.
    // m_systemDark is updated without a signal here.
    case Choice::System:
        // A palette without roles set resolves to the desktop's own.
        setStyleAndPalette(m_desktopStyle, QPalette());
        // The scheme may have changed while it was not followed.
        m_systemDark = paletteIsDark(QGuiApplication::palette());
        break;
    }
}

bool UiAppearance::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application, the filter sees events for all its objects, so the palette
    // event is taken only when sent to the application itself. Nothing is consumed.
    const QEvent::Type type = event->type();
    if (!m_applying && (type == QEvent::ThemeChange || (type == QEvent::ApplicationPaletteChange && watched == qApp)))
        scheduleCheck();
    return QObject::eventFilter(watched, event);
}

void UiAppearance::scheduleCheck()
{
    // One change reaches every window; look once, after they all had it.
    if (m_checkPending)
        return;
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        checkSystemScheme();
    });
}

void UiAppearance::checkSystemScheme()
{
    // The choice may have become a forced one between scheduling and this call, and the palette
    // would then say nothing about the desktop.
    if (m_choice != Choice::System)
        return;
    const bool dark = paletteIsDark(QGuiApplication::palette());
    if (dark == m_systemDark)
        return;
    // Stored before the signal, so that slots calling isDark() already get the new value.
    m_systemDark = dark;
    Q_EMIT systemAppearanceChanged(dark);
}
