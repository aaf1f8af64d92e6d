/*
 * Fills the shared state that higher layers and the lists read, and shows alerts through a
 * presenter handed in from outside. The constructor sets the version, stored settings and
 * language, and routes the timing probe's messages to alertOnMain; from there an alert moves to
 * the main thread and on through alertTitle to the presenter. Until a presenter is set, an alert's
 * title and message go out as a warning instead.
 */
#include "core/SharedBox.h"

#include "foundation/Defaults.h"
#include "core/GlobalLoc.h"
#include "foundation/MainThread.h"
#include "contactstore/StoreLabels.h"

#include <QDebug>
#include <QLocale>

namespace {

// The region part of a locale name such as "de_CH"; empty for "C".
QString regionCode(const QLocale &locale)
{
    const QString name = locale.name();
    const qsizetype separator = name.indexOf(QLatin1Char('_'));
    return separator < 0 ? QString() : name.mid(separator + 1);
}

} // namespace

SharedBox::SharedBox()
{
    setVersionString(QStringLiteral(VENDARO_VERSION));
    setVersionInteger(versionInteger3FromString(versionString()));
    setDevelopment(false);
    setWriteAppLog(Defaults::integer(QStringLiteral("writeAppLog")) == 1);

    setCalGregorian(QCalendar(QCalendar::System::Gregorian));
    setCurrentRegion(regionCode(QLocale()));

    setDesignToday(getUserDefaultsInt(QStringLiteral("designToday")));
    setDefPosX(15);
    setIpad(true);
    setRoundPhotos(getUserDefaultsInt(QStringLiteral("roundedPhotos")) == 1);

    setLanguage(GlobalLoc::localized(QStringLiteral("lang")));

    // The timing probe shows its figures as an untitled alert.
    setTimingDisplay([this](const QString &message) { alertOnMain({QString(), message, QString()}); });
}

SharedBox::~SharedBox()
{
    // The stored function captures this, so it must go before the object does.
    setTimingDisplay({});
}

QString SharedBox::textContact(qint64 count) const
{
    return TextUtils::textContact(count);
}

void SharedBox::refreshTodayDate()
{
    // One reading of the clock serves the three fields, so they cannot fall on different sides of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    setCurrentDate(now);
    const QCalendar::YearMonthDay today = calGregorian().partsFromDate(now.date());
    // The local year, month and day are put together as text, such as 2024-03-05, and read as a
    // GMT date, so the day stays the local one.
    setTodayDateGmt(dateGmtFromString(QStringLiteral("%1-%2-%3")
                                          .arg(today.year)
                                          .arg(stringFromInteger(today.month, 2), stringFromInteger(today.day, 2))));
    setStringCurrentDate(stringFromDate(now, 0));
}

QString SharedBox::textLabel(const QString &label)
{
    return StoreLabels::localizedStringForLabel(label);
}

void SharedBox::alertTitle(const QString &title, const QString &message, const QString &button)
{
    alertTitle(title, message, button, QString(), nullptr);
}

void SharedBox::alertTitle(const QString &title, const QString &message, const QString &button,
                           const QString &otherButton, KitAlertDelegate *delegate)
{
    const QString cancelTitle = button.isEmpty() ? GlobalLoc::localized(QStringLiteral("OK")) : button;
    QStringList others;
    if (!otherButton.isEmpty())
        others.append(otherButton);
    if (m_alertPresenter) {
        m_alertPresenter(title, message, delegate, cancelTitle, others);
        return;
    }
    // Only an object made outside the program's assembly has no panel; the
    // text is not lost.
    qWarning().noquote() << "alert:" << title << message;
}

void SharedBox::alertOnMain(const QStringList &texts)
{
    if (!isMainThread()) {
        // The lambda holds its own copy of texts, since the worker's list may be gone when the
        // main thread runs it; the second call then passes the check above.
        runOnMain([this, texts] { alertOnMain(texts); });
        return;
    }
    if (texts.size() == 2)
        alertTitle(texts.at(0), texts.at(1), QString());
    else if (texts.size() == 3)
        alertTitle(texts.at(0), texts.at(1), texts.at(2));
}
