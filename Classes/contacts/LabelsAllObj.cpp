/*
 * Pads or cuts a count: 42 gives "0000042", 12345678 gives "2345678".
 */
#include "contacts/LabelsAllObj.h"

QString LabelsAllObj::stringCounter7() const
{
    const QString digits = QString::number(m_counter).rightJustified(7, QLatin1Char('0'));
    return digits.right(7);
}
