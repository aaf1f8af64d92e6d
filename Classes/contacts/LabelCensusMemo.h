#pragma once

#include "LabelsAllObj.h"

#include <QHash>
#include <QList>
#include <QString>

#include <mutex>
#include <optional>

// The last label census with what it was counted from: the store revision,
// the mode, the hidden containers and the text that stands for a missing
// label. While all of them are the same, so is the census, and a refresh
// that found nothing changed does not count again. Any thread.
class LabelCensusMemo
{
public:
    using LabelMap = QHash<QString, LabelsAllObj>;
    struct Inputs
    {
        quint64 storeRevision = 0;
        qint64 mode = 0;
        QString hiddenSources;
        QString noLabelText;
        bool operator==(const Inputs &) const = default;
    };

    // The census counted from these inputs, if it is the last one.
    std::optional<QList<LabelMap>> find(const Inputs &inputs) const;
    // Inputs with store revision 0 (the store changed while counting) are
    // not kept.
    void remember(const Inputs &inputs, const QList<LabelMap> &labels);

private:
    mutable std::mutex m_mutex;
    Inputs m_inputs;
    QList<LabelMap> m_labels;
};
