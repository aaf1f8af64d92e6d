#pragma once

#include <QString>

// A value with its label: a stable label key of StoreLabels, or free text
// for a custom label, or empty for none.
template <typename T>
struct LabeledValue
{
    QString label;
    T value;

    LabeledValue() = default;
    LabeledValue(const QString &l, const T &v)
        : label(l), value(v)
    {
    }
    bool operator==(const LabeledValue &) const = default;
};
