#pragma once

#include "controls/SCNumbersOnly.h"

// The whole-number rule of SCNumbersOnly that also beeps at every text it
// refuses.
class NumberFormatter : public SCNumbersOnly
{
    Q_OBJECT
public:
    explicit NumberFormatter(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    // How many refusals beeped in this run; for tests.
    static qint64 beepCount();

private:
    static void beep();
};
