/*
 * Polls once a second for an application-modal window and ends one that has stayed up too long.
 * The timer also fires inside the event loop such a window runs, which is how a blocked test gets
 * going again.
 */
#include "ModalWatch.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace vendaro::test {

ModalWatch::ModalWatch(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatch::check);
    m_timer.start();
}

void ModalWatch::check()
{
    // Sheets (window-modal) block only their window and may stay up while
    // a test goes on; an application-modal window blocks everything.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->windowModality() != Qt::ApplicationModal)
        modal = nullptr;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Any change, also to no window, restarts the clock, so the patience applies to one window and
    // not to a series.
    if (modal != m_seen) {
        m_seen = modal;
        m_seenSince = now;
        return;
    }
    if (!modal || now - m_seenSince < patienceMilliseconds)
        return;
    QString what = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        what += QLatin1Char(' ') + box->text() + QLatin1Char(' ') + box->informativeText();
    ADD_FAILURE() << "a modal window stayed up with nobody answering it: " << modal->metaObject()->className()
                  << " \"" << what.trimmed().toStdString() << "\"";
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
    // Should the window still be up, the next check takes it as new and grants the full patience
    // again.
    m_seen = nullptr;
}

} // namespace vendaro::test
