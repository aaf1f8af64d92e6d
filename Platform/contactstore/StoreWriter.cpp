/*
 * Works out which card files a save request changes, without writing them. plan() runs the
 * operations in order; each finds its cards through the index, or through the maps of contacts and
 * groups added by the same request, and edits them as pending cards in m_files, keyed by path. A
 * file is read once and stays pending, so later operations see the edits of earlier ones, while
 * the index keeps its old state throughout. After a successful plan(), changes() lists the files
 * to create, replace or remove.
 */
#include "contactstore/StoreWriter.h"

#include "contactstore/ContactCardReader.h"
#include "contactstore/ContactCardWriter.h"
#include "contactstore/FolderScanner.h"
#include "contactstore/VCardReader.h"

#include <QCoreApplication>

namespace {

// Returns false in every case, so that a caller can report and leave in one statement; error may
// be null.
bool fail(StoreError *error, StoreError::Code code, const QString &message)
{
    if (error) {
        error->code = code;
        error->message = message;
    }
    return false;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ContactStore", text);
}

// A file name for a new card: the identifier with nothing that could leave
// the folder or hide the file.
QString safeStem(const QString &uid)
{
    // Letters and digits of any script stay, and everything else becomes an underscore: "../x"
    // gives "___x". Different UIDs can therefore share a stem, which newFileName() resolves with a
    // number.
    QString out;
    for (const QChar c : uid) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out.append(c);
        else
            out.append(QLatin1Char('_'));
    }
    if (out.isEmpty())
        out = QStringLiteral("card");
    // The cut leaves room for the number and the extension that newFileName() appends.
    return out.left(120);
}

} // namespace

StoreWriter::StoreWriter(const StoreIndex &index)
    : m_index(index)
{
}

QString StoreWriter::containerName(const QString &containerId) const
{
    const StoreIndex::Container *c = m_index.container(containerId);
    return c ? c->info.name() : containerId;
}

// Callers dereference the container right after this succeeds, so the check for a missing one must
// stay first.
bool StoreWriter::checkEditable(const QString &containerId, StoreError *error) const
{
    const StoreIndex::Container *c = m_index.container(containerId);
    if (!c)
        return fail(error, StoreError::Code::ContainerMissing,
                    tr("The address book \u201c%1\u201d does not exist.").arg(containerId));
    if (!FolderScanner::isWritableFolder(c->path))
        return fail(error, StoreError::Code::ReadOnly,
                    tr("The address book \u201c%1\u201d is read-only.").arg(c->info.name()));
    return true;
}

QString StoreWriter::newFileName(const QString &containerId, const QString &uid) const
{
    // The container must exist; addContact() and addGroup() call checkEditable() first.
    const StoreIndex::Container *c = m_index.container(containerId);
    const QString stem = safeStem(uid);
    for (int n = 0;; ++n) {
        // Tries "abc.vcf", then "abc-1.vcf", "abc-2.vcf" and so on. The stem holds no percent sign
        // after safeStem(), so the second arg() cannot hit a placeholder inside it.
        const QString name = n == 0 ? stem + QLatin1String(".vcf") : QStringLiteral("%1-%2.vcf").arg(stem).arg(n);
        const QString path = c->path + QLatin1Char('/') + name;
        // A name must be free in three places: in the index, among this request's pending files,
        // which the index does not know yet, and on disk, where a file may have appeared since the
        // index was built.
        if (!c->cards.contains(name) && !m_files.contains(path) && !FolderScanner::stampOf(path))
            return name;
    }
}

// Makes sure the card is pending in m_files and sets its path. The index holds only a packed
// contact without the photo, so the full card to edit comes from the file.
bool StoreWriter::load(const StoreIndex::CardRef &ref, QString *path, StoreError *error)
{
    *path = ref.container->path + QLatin1Char('/') + ref.card->fileName;
    // A card already pending is not read again, which would lose the edits made so far; one
    // removed earlier in the request counts as missing.
    if (m_files.contains(*path))
        return !m_files.value(*path).removed || fail(error, StoreError::Code::ContactMissing, tr("The contact does not exist."));
    QByteArray bytes;
    FileStamp stamp;
    QString reason;
    if (!FolderScanner::readFile(*path, &bytes, &stamp, &reason))
        return fail(error, StoreError::Code::CardUnreadable,
                    tr("The card %1 cannot be read: %2").arg(ref.card->fileName, reason));
    const auto card = VCardReader::read(bytes, &reason);
    if (!card)
        return fail(error, StoreError::Code::CardUnreadable,
                    tr("The card %1 cannot be read: %2").arg(ref.card->fileName, reason));
    Pending p;
    p.containerId = ref.container->info.identifier();
    p.folder = ref.container->path;
    p.fileName = ref.card->fileName;
    p.card = *card;
    // The stamp and bytes record the version the edits start from; changes() passes them on.
    p.stamp = stamp;
    p.readBytes = bytes;
    p.uid = ref.card->uid;
    // Inserted only after reading and parsing succeeded, so a failed load leaves no half-filled
    // entry.
    m_files.insert(*path, p);
    return true;
}

// Collects the cards an operation applies to: all cards of the UID for a unified contact, one card
// for an individual identifier. Every card is checked and loaded before the caller edits the
// first, so one read-only address book fails the operation before it changes anything.
bool StoreWriter::contactTargets(const StoreContact &contact, QList<Target> *targets, StoreError *error)
{
    const QString id = contact.identifier();
    // A contact added by this request is not in the index and is found by its identifier, which is
    // also its UID.
    if (m_addedContacts.contains(id)) {
        targets->append({m_addedContacts.value(id), id});
        return true;
    }
    QList<StoreIndex::CardRef> refs;
    if (contact.isUnified()) {
        refs = m_index.cardsOfUid(m_index.uidOfContact(id));
    } else if (const StoreIndex::CardRef ref = m_index.contactCard(id)) {
        refs.append(ref);
    }
    if (refs.isEmpty())
        return fail(error, StoreError::Code::ContactMissing, tr("The contact does not exist."));
    for (const StoreIndex::CardRef &ref : std::as_const(refs)) {
        if (!checkEditable(ref.container->info.identifier(), error))
            return false;
        QString path;
        if (!load(ref, &path, error))
            return false;
        targets->append({path, ref.card->uid});
    }
    return true;
}

// Like contactTargets(), but a group identifier always leads to a single card.
bool StoreWriter::groupTarget(const StoreGroup &group, Target *target, StoreError *error)
{
    const QString id = group.identifier();
    if (m_addedGroups.contains(id)) {
        *target = {m_addedGroups.value(id), id};
        return true;
    }
    const StoreIndex::CardRef ref = m_index.groupCard(id);
    if (!ref)
        return fail(error, StoreError::Code::GroupMissing, tr("The group does not exist."));
    if (!checkEditable(ref.container->info.identifier(), error))
        return false;
    QString path;
    if (!load(ref, &path, error))
        return false;
    *target = {path, ref.card->uid};
    return true;
}

bool StoreWriter::addContact(const SaveRequest::Operation &op, StoreError *error)
{
    if (!checkEditable(op.containerIdentifier, error))
        return false;
    const StoreIndex::Container *c = m_index.container(op.containerIdentifier);
    // The identifier becomes the UID of the card, the source of its file name and the key for
    // later operations.
    const QString uid = op.contact.identifier();
    Pending p;
    p.containerId = op.containerIdentifier;
    p.folder = c->path;
    p.fileName = newFileName(op.containerIdentifier, uid);
    p.card = ContactCardWriter::newContactCard(op.contact, uid);
    p.uid = uid;
    // Marks a card with no file yet: changes() always lists it, and a later delete simply drops
    // it.
    p.isNew = true;
    const QString path = p.folder + QLatin1Char('/') + p.fileName;
    m_files.insert(path, p);
    m_addedContacts.insert(uid, path);
    return true;
}

bool StoreWriter::updateContact(const SaveRequest::Operation &op, StoreError *error)
{
    QList<Target> targets;
    if (!contactTargets(op.contact, &targets, error))
        return false;
    // These point into entries of m_files, so no entry may be added or removed before
    // applyChanges() has run.
    QList<VCard *> cards;
    for (const Target &t : std::as_const(targets))
        cards.append(&m_files[t.path].card);
    StoreContact contact = op.contact;
    if (op.change) {
        // The change is worked out on the contact as the index holds it,
        // which stands only while the files read are the versions the index
        // parsed.
        const QString uid = m_index.uidOfContact(op.contact.identifier());
        // Looks at every card of the UID, not only the targets, because the unified contact draws
        // on all of them. Cards not loaded are passed over, and a mismatch only sets the flag; the
        // update goes on.
        for (const StoreIndex::CardRef &ref : m_index.cardsOfUid(uid)) {
            const auto read = m_files.constFind(ref.container->path + QLatin1Char('/') + ref.card->fileName);
            if (read != m_files.constEnd() && !read->isNew && read->stamp != ref.card->stamp)
                m_outran = true;
        }
        // Here op.contact only serves to identify the contact; the values come from the index, and
        // the callback's edits decide which keys count as modified.
        contact = m_index.unifiedContact(uid, op.keys);
        op.change(contact);
    }
    if (const ContactKeys keys = contact.modifiedKeys())
        ContactCardWriter::applyChanges(cards, contact, keys);
    // The UID comes from the index, where a card without a UID line goes by its file name's stem.
    // This runs even when no key was modified.
    for (const Target &t : std::as_const(targets))
        ContactCardWriter::ensureUid(m_files[t.path].card, t.uid);
    return true;
}

bool StoreWriter::deleteContact(const SaveRequest::Operation &op, StoreError *error)
{
    QList<Target> targets;
    if (!contactTargets(op.contact, &targets, error))
        return false;
    for (const Target &t : std::as_const(targets)) {
        Pending &p = m_files[t.path];
        // Copied because removing the entry below destroys what p refers to.
        const QString containerId = p.containerId;
        if (p.isNew) {
            m_files.remove(t.path);
            m_addedContacts.remove(t.uid);
        } else {
            // The entry stays, so that changes() can report the removal and later operations find
            // the card gone.
            p.removed = true;
        }
        // Must follow the removal, since it checks what is left. With two cards of one UID in the
        // same address book, the first pass finds the second card and keeps the memberships; the
        // second pass clears them.
        leaveGroups(containerId, t.uid);
    }
    return true;
}

// Takes the UID out of the address book's groups once no card there carries it any more.
void StoreWriter::leaveGroups(const QString &containerId, const QString &uid)
{
    if (containerHoldsContact(containerId, uid))
        return;
    const StoreIndex::Container *c = m_index.container(containerId);
    if (!c)
        return;
    // Groups may name a UID differently from its card, so the index's member lists are compared in
    // the groups' form.
    const QString member = ContactCardReader::memberUid(uid);
    for (const StoreIndex::CardPtr &card : c->cards) {
        // The index decides which groups name the contact, so the other group files need not be
        // read.
        if (!card->isGroup || !card->error().isEmpty() || !card->memberUids().contains(member))
            continue;
        const QString path = c->path + QLatin1Char('/') + card->fileName;
        // Uses value() because operator[] would insert a blank entry, which load() would then take
        // for a card already read.
        if (m_files.value(path).removed)
            continue;
        // A group card that cannot be read now cannot be cleaned either;
        // that is no reason to keep the contact.
        QString loaded;
        // Keeps a skipped group from filling the caller's error while the delete itself succeeds.
        StoreError ignored;
        if (!load({c, card}, &loaded, &ignored))
            continue;
        ContactCardWriter::removeMember(m_files[path].card, uid);
    }
    // Groups added by this request have their members in their pending card.
    for (const QString &path : std::as_const(m_addedGroups)) {
        Pending &p = m_files[path];
        if (p.containerId == containerId)
            ContactCardWriter::removeMember(p.card, uid);
    }
}

bool StoreWriter::addGroup(const SaveRequest::Operation &op, StoreError *error)
{
    if (!checkEditable(op.containerIdentifier, error))
        return false;
    const StoreIndex::Container *c = m_index.container(op.containerIdentifier);
    if (!c->info.acceptsGroups())
        return fail(error, StoreError::Code::GroupsNotSupported,
                    tr("The address book \u201c%1\u201d does not accept groups.").arg(c->info.name()));
    const QString uid = op.group.identifier();
    Pending p;
    p.containerId = op.containerIdentifier;
    p.folder = c->path;
    p.fileName = newFileName(op.containerIdentifier, uid);
    // Starts with a name and no members; those come from AddMember operations later in the
    // request.
    p.card = ContactCardWriter::newGroupCard(op.group.name(), uid);
    p.uid = uid;
    p.isNew = true;
    const QString path = p.folder + QLatin1Char('/') + p.fileName;
    m_files.insert(path, p);
    m_addedGroups.insert(uid, path);
    return true;
}

// Changes the name only; membership goes through changeMember().
bool StoreWriter::updateGroup(const SaveRequest::Operation &op, StoreError *error)
{
    Target t;
    if (!groupTarget(op.group, &t, error))
        return false;
    Pending &p = m_files[t.path];
    ContactCardWriter::setGroupName(p.card, op.group.name());
    ContactCardWriter::ensureUid(p.card, t.uid);
    return true;
}

bool StoreWriter::deleteGroup(const SaveRequest::Operation &op, StoreError *error)
{
    Target t;
    if (!groupTarget(op.group, &t, error))
        return false;
    Pending &p = m_files[t.path];
    if (p.isNew) {
        // Both maps must lose the group: leaveGroups() looks up m_files for every path in
        // m_addedGroups, and a stale path would create a blank entry there.
        m_files.remove(t.path);
        m_addedGroups.remove(op.group.identifier());
    } else {
        p.removed = true;
    }
    return true;
}

// Answers for the state the request has reached: cards in the index, less those removed so far,
// plus a contact added by this request.
bool StoreWriter::containerHoldsContact(const QString &containerId, const QString &uid) const
{
    for (const StoreIndex::CardRef &ref : m_index.cardsOfUid(uid)) {
        const QString path = ref.container->path + QLatin1Char('/') + ref.card->fileName;
        if (ref.container->info.identifier() == containerId && !m_files.value(path).removed)
            return true;
    }
    const QString added = m_addedContacts.value(uid);
    return !added.isEmpty() && m_files.value(added).containerId == containerId;
}

bool StoreWriter::changeMember(const SaveRequest::Operation &op, bool add, StoreError *error)
{
    Target group;
    if (!groupTarget(op.group, &group, error))
        return false;
    Pending &p = m_files[group.path];
    if (p.removed)
        return fail(error, StoreError::Code::GroupMissing, tr("The group does not exist."));
    // uidOfContact() knows nothing of a contact added by this request, whose identifier already is
    // its UID.
    QString uid = m_addedContacts.contains(op.contact.identifier()) ? op.contact.identifier()
                                                                    : m_index.uidOfContact(op.contact.identifier());
    if (add) {
        if (uid.isEmpty())
            return fail(error, StoreError::Code::ContactMissing, tr("The contact does not exist."));
        // A group holds only contacts of its own address book, so having a card elsewhere is not
        // enough.
        if (!containerHoldsContact(p.containerId, uid))
            return fail(error, StoreError::Code::NotInContainer,
                        tr("The contact is not in the address book of the group."));
        ContactCardWriter::addMember(p.card, uid);
    } else {
        // A contact that is gone can still be taken out of a group.
        ContactCardWriter::removeMember(p.card, uid.isEmpty() ? op.contact.identifier() : uid);
    }
    ContactCardWriter::ensureUid(p.card, group.uid);
    return true;
}

// Order matters: a contact must be added before an operation makes it a member. The first failure
// stops the run but leaves earlier edits pending, so changes() is meaningful only after true.
bool StoreWriter::plan(const SaveRequest &request, StoreError *error)
{
    for (const SaveRequest::Operation &op : request.operations()) {
        // A kind without a case below counts as failed.
        bool ok = false;
        switch (op.kind) {
        case SaveRequest::Kind::AddContact: ok = addContact(op, error); break;
        case SaveRequest::Kind::UpdateContact: ok = updateContact(op, error); break;
        case SaveRequest::Kind::DeleteContact: ok = deleteContact(op, error); break;
        case SaveRequest::Kind::AddGroup: ok = addGroup(op, error); break;
        case SaveRequest::Kind::UpdateGroup: ok = updateGroup(op, error); break;
        case SaveRequest::Kind::DeleteGroup: ok = deleteGroup(op, error); break;
        case SaveRequest::Kind::AddMember: ok = changeMember(op, true, error); break;
        case SaveRequest::Kind::RemoveMember: ok = changeMember(op, false, error); break;
        }
        if (!ok)
            return false;
    }
    return true;
}

QList<StoreWriter::Change> StoreWriter::changes() const
{
    QList<Change> out;
    for (const Pending &p : m_files) {
        // Tested before the other states, so a card edited and then deleted yields only its
        // removal, with no new bytes.
        if (p.removed) {
            out.append({p.containerId, p.folder, p.fileName, {}, true, false, p.stamp, p.readBytes});
        } else if (p.isNew || p.card.isModified()) {
            // Cards that were loaded but not modified are left out, so their files are not
            // rewritten; new cards are listed regardless.
            out.append({p.containerId, p.folder, p.fileName, p.card.toBytes(), false, p.isNew, p.stamp, p.readBytes});
        }
    }
    return out;
}
