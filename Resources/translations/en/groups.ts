<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>filter-title-groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>mailing-title</source>
        <translation>Mailing</translation>
    </message>
    <message>
        <source>filter-title-assign</source>
        <translation>Assign to Group</translation>
    </message>
    <message>
        <source>filter-title</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>export-fields</source>
        <translation>Fields</translation>
    </message>
    <message>
        <source>export-addresses</source>
        <translation>Address Parts</translation>
    </message>
    <message>
        <source>company</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>filter-without</source>
        <translation>Without group</translation>
    </message>
    <message>
        <source>filter-no-groups</source>
        <translation>There are no groups yet.</translation>
    </message>
    <message>
        <source>filter-select</source>
        <translation>Choose the group to which you want to assign contacts.</translation>
    </message>
    <message>
        <source>filter-usage</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>filter-combined</source>
        <translation>Combine groups</translation>
    </message>
    <message>
        <source>filter-inverted</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>tutorial-combined</source>
        <translation>With “Combine groups” the list shows only the contacts that are members of every ticked group.</translation>
    </message>
    <message>
        <source>tutorial-invert</source>
        <translation>With “Invert” the list shows the contacts the ticked groups would leave out, and leaves out the others.</translation>
    </message>
    <message>
        <source>filter-not-selected</source>
        <translation>Not selected</translation>
    </message>
    <message>
        <source>mailing-phone-nok</source>
        <translation>Phone number missing</translation>
    </message>
    <message>
        <source>area-notfound</source>
        <translation>Contact not found</translation>
    </message>
    <message>
        <source>filter-auto</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>filter-manual</source>
        <translation>Chosen by you</translation>
    </message>
    <message>
        <source>filter-vd-grouping</source>
        <translation>Vendaro groups work in every address book, also in those that take no groups of their own.</translation>
    </message>
    <message>
        <source>person-to</source>
        <translation>To</translation>
    </message>
    <message>
        <source>person-cc</source>
        <translation>Cc</translation>
    </message>
    <message>
        <source>person-bcc-short</source>
        <translation>Bcc</translation>
    </message>
    <message>
        <source>person-bcc</source>
        <translation>Bcc</translation>
    </message>
    <message>
        <source>filter-as-really</source>
        <translation>Delete this group?</translation>
    </message>
    <message>
        <source>filter-as-used</source>
        <translation>It has %1 members. The contacts themselves stay.</translation>
    </message>
    <message>
        <source>filter-as-used-one</source>
        <translation>It has 1 member. The contacts themselves stay.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>filter-default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>toolbar-select-all</source>
        <translation>Select all...</translation>
    </message>
    <message>
        <source>toolbar-deselect-all</source>
        <translation>Deselect all...</translation>
    </message>
    <message>
        <source>groups-title</source>
        <translation>Groups of the Contact</translation>
    </message>
    <message>
        <source>groups-title-assign</source>
        <translation>Edit Groups</translation>
    </message>
    <message>
        <source>formatted</source>
        <translation>Formatted address</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Street</translation>
    </message>
    <message>
        <source>City</source>
        <translation>City</translation>
    </message>
    <message>
        <source>ZIP</source>
        <translation>ZIP code</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>CountryCode</source>
        <translation>Country code</translation>
    </message>
    <message>
        <source>groups-mailing-not-saved</source>
        <translation>The choice could not be stored in the mailing.
%1</translation>
    </message>
    <message>
        <source>groups-mailing-not-read</source>
        <translation>The mailing's stored choice could not be read, so nothing can be changed here.
%1</translation>
    </message>
    <message>
        <source>groups-edit-in-review</source>
        <translation>Groups cannot be edited while the recipients of a mailing are being reviewed.</translation>
    </message>
    <message>
        <source>groups-more-failures</source>
        <translation>%1 more changes failed as well.</translation>
    </message>
    <message>
        <source>groups-group-vanished</source>
        <translation>The group “%1” no longer exists; it was left out.</translation>
    </message>
    <message>
        <source>groups-contact-vanished</source>
        <translation>This contact no longer exists in its address book, so it was not changed in “%1”.</translation>
    </message>
</context>
</TS>
