#pragma once

#include <QPointer>
#include <QString>

class SCButtonCheck;
class SCColorWell;

// One source row of the Advanced pane: a container of the contact store
// with its show switch and, when there are several sources, its colour
// switch and colour well. The row owns its controls and removes them with
// itself.
class PrefSourceObj
{
public:
    PrefSourceObj() = default;
    ~PrefSourceObj();
    PrefSourceObj(const PrefSourceObj &) = delete;
    PrefSourceObj &operator=(const PrefSourceObj &) = delete;

    QString containerId;
    qint64 sourceType = 0;
    QString nameNormal;
    // The title the row was built with (the name and, once known, the count).
    QString nameExtended;
    // Position of the container in the containers model.
    qint64 ind = -1;

    QPointer<SCButtonCheck> switchSource;
    QPointer<SCButtonCheck> switchColor;
    QPointer<SCColorWell> colorWellSource;
};
