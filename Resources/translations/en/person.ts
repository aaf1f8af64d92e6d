<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>death-label</source>
        <translation>death</translation>
    </message>
    <message>
        <source>death-label2</source>
        <translation>deceased</translation>
    </message>
    <message>
        <source>person-at-age</source>
        <translation>(at the age of %1)</translation>
    </message>
    <message>
        <source>person-notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>person-simple</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>person-extended</source>
        <translation>Extended</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>person-view-sheet</source>
        <translation>Show the contact sheet</translation>
    </message>
    <message>
        <source>person-not-loaded</source>
        <translation>The contact could not be read from your address books. Try again once it is there.</translation>
    </message>
    <message>
        <source>person-contact-gone</source>
        <translation>The contact no longer exists in your address books; your changes were not saved.</translation>
    </message>
    <message>
        <source>person-edit-original</source>
        <translation>Edit Contact</translation>
    </message>
    <message>
        <source>person-read-only</source>
        <translation>This address book is read-only: its contacts cannot be changed or deleted.</translation>
    </message>
    <message>
        <source>call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>person-link-refused-title</source>
        <translation>Address not opened</translation>
    </message>
    <message>
        <source>person-link-refused</source>
        <translation>Only web addresses (http and https) are opened. “%1” was not opened.</translation>
    </message>
    <message>
        <source>person-add-notes</source>
        <translation>add note</translation>
    </message>
    <message>
        <source>person-add-birthday</source>
        <translation>add birthday</translation>
    </message>
    <message>
        <source>person-add-date</source>
        <translation>add date</translation>
    </message>
    <message>
        <source>person-without-year</source>
        <translation>without year</translation>
    </message>
    <message>
        <source>add phone</source>
        <translation>add phone</translation>
    </message>
    <message>
        <source>add email</source>
        <translation>add e-mail</translation>
    </message>
    <message>
        <source>add URL</source>
        <translation>add web address</translation>
    </message>
    <message>
        <source>person-edit-image</source>
        <translation>Photo…</translation>
    </message>
    <message>
        <source>person-view-card</source>
        <translation>Show the own card</translation>
    </message>
</context>
</TS>
