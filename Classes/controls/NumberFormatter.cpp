/*
 * Passes the base class's verdict on a text through unchanged and, when it is Invalid, beeps and
 * adds one to a process-wide counter; an Intermediate text stays silent.
 */
#include "controls/NumberFormatter.h"

#include <QApplication>

#include <atomic>

namespace {
std::atomic<qint64> g_beeps{0};
}

NumberFormatter::NumberFormatter(QObject *parent)
    : SCNumbersOnly(parent)
{
}

QValidator::State NumberFormatter::validate(QString &input, int &pos) const
{
    const State state = SCNumbersOnly::validate(input, pos);
    if (state == Invalid)
        beep();
    return state;
}

qint64 NumberFormatter::beepCount()
{
    return g_beeps.load();
}

void NumberFormatter::beep()
{
    ++g_beeps;
    QApplication::beep();
}
