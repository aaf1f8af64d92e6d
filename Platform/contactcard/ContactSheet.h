#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One row of a contact sheet: what a value is and the value, as plain text.
struct ContactSheetRow
{
    QString label;
    QString value;
    bool operator==(const ContactSheetRow &) const = default;
};

// A titled group of rows ("Phone", "Dates", ...).
struct ContactSheetSection
{
    QString title;
    QList<ContactSheetRow> rows;
};

// Everything a contact's stored cards hold, ready to be shown: the name and
// the lines under it, the photo, and the sections in a fixed order. No text
// of it is markup.
struct ContactSheet
{
    QString name;
    // Job title, department and organisation, one per line.
    QString subtitle;
    // The image data of the first card that has a photo; empty when none.
    QByteArray photo;
    QList<ContactSheetSection> sections;

    bool isEmpty() const { return name.isEmpty() && photo.isEmpty() && sections.isEmpty(); }
    // The section with the title; none when the sheet has no such section.
    const ContactSheetSection *section(const QString &title) const;
};
