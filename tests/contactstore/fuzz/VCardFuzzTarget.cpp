// Fuzz entry for the vCard reader and writer. Built as a libFuzzer binary
// where the compiler offers it; the seed corpus runs through the same entry
// in the ordinary tests.

#include "contactstore/ContactCardReader.h"
#include "contactstore/ContactCardWriter.h"
#include "contactstore/VCardReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    auto card = VCardReader::read(bytes);
    if (!card)
        return 0;
    for (const VCardLine &line : card->lines()) {
        line.text(card->version());
        line.components(card->version());
        line.binary();
        line.types();
    }
    const ContactCardReader::Result result = ContactCardReader::read(*card);

    // Whatever was read must survive being changed and written.
    StoreContact contact = result.contact;
    contact.setNote(contact.note() + QStringLiteral(" \u00e4;,\\"));
    auto phones = contact.phoneNumbers();
    phones.append({QStringLiteral("fuzz label"), QStringLiteral("+1 555 0199")});
    if (!phones.isEmpty())
        phones.removeFirst();
    contact.setPhoneNumbers(phones);
    auto dates = contact.dates();
    dates.append({QString(), DateComponents(0, 2, 29)});
    contact.setDates(dates);
    contact.setFamilyName(contact.familyName() + QStringLiteral("x"));
    ContactCardWriter::applyChanges({&*card}, contact, allContactKeysMask());
    ContactCardWriter::addMember(*card, QStringLiteral("urn:uuid:FUZZ"));
    ContactCardWriter::ensureUid(*card, QStringLiteral("FUZZ-UID"));

    const auto again = VCardReader::read(card->toBytes());
    if (!again)
        abort();
    ContactCardReader::read(*again);
    return 0;
}
