#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

class ContactServices;
class StoreContainer;

// What the program learns about the containers before it builds the
// containers model: the container that receives new contacts, which
// containers accept groups, the Facebook and LinkedIn containers, and the
// name each container is shown by.
//
// Whether a container accepts groups is the store's answer for that
// container; nothing is written to the address books to find out. The
// texts are read from any thread; the operations run on the main thread.
class ContainerSupport : public QObject
{
    Q_OBJECT
public:
    // Name of the probe groups that an earlier edition of the program left
    // in address books; they are never listed and are deleted when found.
    static inline const QString probeGroupName = QStringLiteral("VdDummyGroup");

    explicit ContainerSupport(ContactServices &services, QObject *parent = nullptr);

    // Texts of identifiers; the null text stands for none. The group
    // support texts are joined by "£§-" in container order.
    QString usedContainerId() const;
    void setUsedContainerId(const QString &identifier);
    QString sourcesWhereGroupsSupported() const;
    void setSourcesWhereGroupsSupported(const QString &text);
    QString sourcesWhereGroupsNotSupported() const;
    void setSourcesWhereGroupsNotSupported(const QString &text);
    QString facebookAddressbookId() const;
    void setFacebookAddressbookId(const QString &identifier);
    QString linkedInAddressbookId() const;
    void setLinkedInAddressbookId(const QString &identifier);
    // Exchange containers take part in group handling.
    bool exchangeGrouping() const { return m_exchangeGrouping.load(); }
    void setExchangeGrouping(bool on) { m_exchangeGrouping.store(on); }

    // Identifiers of probe groups still to be deleted.
    QStringList arrayDeleteGroup() const;
    void appendToArrayDeleteGroup(const QString &groupId);

    void determineSourceId();
    void determineSourcesSupportGroups();
    void arrayDeleteTempGroups();
    void determineFacebookAddressbook();
    void determineLinkedInAddressbook();
    bool onlyDeviceAddressbookAsInput() const;
    QString nameOfSource(const StoreContainer &container) const;

    // Whether the container's identifier is a whole entry of the text.
    bool isGroupSupportedSource(const QString &containerId) const;
    // The same against a value of sourcesWhereGroupsSupported() read before.
    static bool isGroupSupportedSourceIn(const QString &containerId, const QString &supportedSources);

private:
    static bool isFacebookService(const QString &service);
    bool containerHoldsFacebookContacts(const QString &containerId) const;
    static QString joinedOrNone(const QStringList &identifiers);

    ContactServices &m_services;
    mutable QMutex m_mutex;
    QString m_usedContainerId;
    QString m_sourcesWhereGroupsSupported;
    QString m_sourcesWhereGroupsNotSupported;
    QString m_facebookAddressbookId;
    QString m_linkedInAddressbookId;
    QStringList m_arrayDeleteGroup;
    std::atomic<bool> m_exchangeGrouping{false};
};
