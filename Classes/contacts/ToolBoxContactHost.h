#pragma once

#include "contacts/ContactDataHost.h"

#include <functional>

class ToolBox;

// The shared services object as the host of the contact-data services: its
// alert, its flag of the first completed refresh, and the cache writer and
// address index that the contact cache plugs in.
class ToolBoxContactHost : public ContactDataHost
{
public:
    using CacheWriter = std::function<void(const StoreContact &contact, const QString &containerId,
                                           PersonObj *person, qint64 mode)>;
    using AonRemover = std::function<void(const QString &personId)>;

    explicit ToolBoxContactHost(ToolBox &toolBox);

    void alertTitle(const QString &title, const QString &message, const QString &button) override;
    // Until a writer is set a new contact gets its row from the next refresh.
    void cacheContactInEdit(const StoreContact &contact, const QString &containerId, PersonObj *person,
                            qint64 mode) override;
    bool refreshOriginalDone() const override;
    void removeAonEntry(const QString &personId) override;

    void setCacheWriter(CacheWriter writer) { m_cacheWriter = std::move(writer); }
    void setAonRemover(AonRemover remover) { m_aonRemover = std::move(remover); }

private:
    ToolBox &m_toolBox;
    CacheWriter m_cacheWriter;
    AonRemover m_aonRemover;
};
