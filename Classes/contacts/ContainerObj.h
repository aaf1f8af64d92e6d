#pragma once

#include "contacts/GroupObj.h"

#include <QList>
#include <QString>

// One source of contacts: a container of the contact store with its groups,
// or the pseudo-container "vd991460" of the program's own groups. A plain
// value; the containers model hands out read-only copies.
class ContainerObj
{
public:
    // Identifier and type of the pseudo-container of the program's own groups.
    static inline const QString vdContainerId = QStringLiteral("vd991460");
    static constexpr qint64 vdSourceType = 99;

    QString containerId() const { return m_containerId; }
    void setContainerId(const QString &containerId) { m_containerId = containerId; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QList<GroupObj> &arrayGroups() const { return m_arrayGroups; }
    QList<GroupObj> &arrayGroups() { return m_arrayGroups; }
    void setArrayGroups(const QList<GroupObj> &arrayGroups) { m_arrayGroups = arrayGroups; }
    // 1 local, 2 Exchange, 3 CardDAV, 99 the pseudo-container.
    qint64 sourceType() const { return m_sourceType; }
    void setSourceType(qint64 sourceType) { m_sourceType = sourceType; }
    bool ssGrouping() const { return m_ssGrouping; }
    void setSsGrouping(bool ssGrouping) { m_ssGrouping = ssGrouping; }
    bool isEditable() const { return m_isEditable; }
    void setIsEditable(bool isEditable) { m_isEditable = isEditable; }
    bool showColor() const { return m_showColor; }
    void setShowColor(bool showColor) { m_showColor = showColor; }
    qint64 numberOfContacts() const { return m_numberOfContacts; }
    void setNumberOfContacts(qint64 numberOfContacts) { m_numberOfContacts = numberOfContacts; }
    double colorRed() const { return m_colorRed; }
    void setColorRed(double colorRed) { m_colorRed = colorRed; }
    double colorGreen() const { return m_colorGreen; }
    void setColorGreen(double colorGreen) { m_colorGreen = colorGreen; }
    double colorBlue() const { return m_colorBlue; }
    void setColorBlue(double colorBlue) { m_colorBlue = colorBlue; }
    double colorAlpha() const { return m_colorAlpha; }
    void setColorAlpha(double colorAlpha) { m_colorAlpha = colorAlpha; }

    bool isVdContainer() const { return m_containerId == vdContainerId; }
    // The group with that identifier, or none.
    const GroupObj *groupWithId(const QString &groupId) const;

    bool operator==(const ContainerObj &) const = default;

private:
    QString m_containerId = QStringLiteral("");
    QString m_name;
    QList<GroupObj> m_arrayGroups;
    qint64 m_sourceType = -1;
    bool m_ssGrouping = false;
    bool m_isEditable = true;
    bool m_showColor = false;
    qint64 m_numberOfContacts = 0;
    double m_colorRed = 0;
    double m_colorGreen = 0;
    double m_colorBlue = 0;
    double m_colorAlpha = 0;
};
