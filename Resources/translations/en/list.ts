<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>cancelled</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>area-all-filtered</source>
        <translation>All contacts are hidden by the group filter</translation>
    </message>
    <message>
        <source>area-grouping-ns</source>
        <translation>This address book has no groups</translation>
    </message>
    <message>
        <source>area-other-ab</source>
        <translation>Belongs to another address book</translation>
    </message>
    <message>
        <source>area-wait-load</source>
        <translation>Please wait until the list has loaded.</translation>
    </message>
    <message>
        <source>area-title-groups</source>
        <translation>Assign to group</translation>
    </message>
    <message>
        <source>area-change-all</source>
        <translation>Switch all shown contacts</translation>
    </message>
    <message>
        <source>area-on</source>
        <translation>on</translation>
    </message>
    <message>
        <source>area-off</source>
        <translation>off</translation>
    </message>
    <message>
        <source>area-value-on</source>
        <translation>Every shown contact is switched on.</translation>
    </message>
    <message>
        <source>area-value-off</source>
        <translation>Every shown contact is switched off.</translation>
    </message>
    <message>
        <source>area-modified</source>
        <translation>changed:</translation>
    </message>
    <message>
        <source>area-processing-ml</source>
        <translation>Preparing mailing &quot;%@&quot;</translation>
    </message>
    <message>
        <source>delete contact</source>
        <translation>Delete contact</translation>
    </message>
    <message>
        <source>person-really-delete1</source>
        <translation>Do you really want to delete this contact? It is removed from its address book.</translation>
    </message>
    <message>
        <source>person-automatic</source>
        <translation>Choose addresses automatically</translation>
    </message>
    <message>
        <source>area-contact-missing</source>
        <translation>The contact could not be read from its address book; it may have been deleted meanwhile.</translation>
    </message>
    <message>
        <source>area-group-missing</source>
        <translation>The group no longer exists in its address book.</translation>
    </message>
    <message>
        <source>person-really-create</source>
        <translation>Create a new contact with this recipient's name and addresses?</translation>
    </message>
</context>
</TS>
