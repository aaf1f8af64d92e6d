#pragma once

#include "kit/KitView.h"

#include <QList>
#include <QStringList>

class KitAlertDelegate;
class QAbstractButton;
class QMessageBox;

// The toolkit alert of the program: title, message, buttons and a delegate,
// shown as an application-modal message box. A panel whose title is the
// localised "mailing-log" shows its message, a send log, in a scrolling
// monospaced text area instead.
//
// show() returns at once; the box runs on the next turn of the event loop.
// A panel that is not in a view tree deletes itself once the box is answered,
// so callers may drop it right after show(); a panel deleted before its box
// came up hands the box over to a panel that deletes itself.
class AlertPanel : public KitView
{
    Q_OBJECT
public:
    // A cancel title (may be empty for none) goes first, at index 0, and
    // becomes the cancel button; the other titles follow in order.
    AlertPanel(const QString &title, const QString &message, KitAlertDelegate *delegate,
               const QString &cancelButtonTitle, const QStringList &otherButtonTitles);
    ~AlertPanel() override;

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    const QString &message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    KitAlertDelegate *delegate() const { return m_delegate; }
    void setDelegate(KitAlertDelegate *delegate);
    qint64 cancelButtonIndex() const { return m_cancelButtonIndex; }
    void setCancelButtonIndex(qint64 index) { m_cancelButtonIndex = index; }

    qint64 addButtonWithTitle(const QString &title);
    QString buttonTitleAtIndex(qint64 index) const;
    qint64 numberOfButtons() const { return m_buttonTitles.size(); }
    const QStringList &buttonTitles() const { return m_buttonTitles; }

    void show();
    void dismissWithClickedButtonIndex(qint64, bool) {}

    // The panel index of each button of the box, in the order the box shows
    // them: every title but the cancel title, then the cancel title.
    QList<qint64> buttonOrder() const;
    bool isLogPanel() const;
    // Height of the log area on a screen whose usable height is given.
    static float logAreaHeight(double visibleScreenHeight);
    // True when a log of the height needs the scrolling area of that height,
    // false when the bare text (shorter than the area) is shown.
    static bool logNeedsScrollView(double areaHeight, double textHeight);

private:
    void scheduleRun();
    void runAlert();
    QMessageBox *makeBox(QList<qint64> &order, QList<QAbstractButton *> &buttons);
    void addLogArea(QMessageBox *box);

    QStringList m_buttonTitles;
    QString m_title;
    QString m_message;
    KitAlertDelegate *m_delegate = nullptr;
    int m_delegateHas = 0;
    qint64 m_cancelButtonIndex = 0;
    bool m_runPending = false;
};
