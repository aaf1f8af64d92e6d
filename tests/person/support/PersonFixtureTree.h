#pragma once

#include "contacts/PersonObj.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class BirthdayBox;
class StoreContact;

// The address books the person tests work on: tests/person/fixtures/tree
// (containers "default" and "archive" of real-world cards), copied for one
// test so that it may write.
namespace personfixture {

// Copies the tree into folder/contacts and answers that root.
QString copyTree(const QString &folder);
QString cardPath(const QString &root, const QString &container, const QString &file);
QByteArray cardBytes(const QString &root, const QString &container, const QString &file);
// Makes a container folder read-only (for every user, root included: the
// store reads the permission bits) or writable again.
void setReadOnly(const QString &root, const QString &container, bool readOnly);

// The person as the list hands it to a pane: identifiers, the names its
// rows hold, container, note and the dates completed by the calculator;
// the labelled values and the other name parts come from the pane's own
// fetch.
PersonObj personFromContact(const StoreContact &contact, const QString &containerId,
                            const QStringList &modelContainerIds, BirthdayBox *birthdayBox);

} // namespace personfixture
