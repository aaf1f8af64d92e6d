#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace vendaro::test {

// Ends any modal window that stays up with nobody answering it, and fails the
// test that left it. A modal window runs an event loop of its own: a test
// that does not expect it (an alert raised on a later turn, a dialog opened
// by the code under test) would otherwise wait in it until the test runner
// kills the whole binary, with no word of what was showing.
class ModalWatch : public QObject
{
public:
    // How long a modal window may stay up unanswered. Tests answer the
    // windows they expect within a few seconds even on a loaded machine.
    static constexpr int patienceMilliseconds = 60000;

    explicit ModalWatch(QObject *parent = nullptr);

private:
    void check();

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    qint64 m_seenSince = 0;
};

} // namespace vendaro::test
