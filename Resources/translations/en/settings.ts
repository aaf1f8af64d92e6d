<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Global</name>
    <message>
        <source>settings-row-appearance</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>settings-ui-default</source>
        <translation>Same as the desktop</translation>
    </message>
    <message>
        <source>settings-ui-light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>settings-ui-dark</source>
        <translation>Dark</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>settings-section-list</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Accounts</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>settings-row-design</source>
        <translation>Rows of the list</translation>
    </message>
    <message>
        <source>settings-scrollbar</source>
        <translation>Scroll bar of the list</translation>
    </message>
    <message>
        <source>settings-left</source>
        <translation>On the left</translation>
    </message>
    <message>
        <source>settings-right</source>
        <translation>On the right</translation>
    </message>
    <message>
        <source>settings-section-tutorial</source>
        <translation>Hints</translation>
    </message>
    <message>
        <source>settings-row-popup</source>
        <translation>Show hints while I work</translation>
    </message>
    <message>
        <source>settings-reset</source>
        <translation>Show All Hints Again</translation>
    </message>
    <message>
        <source>settings-round-photos</source>
        <translation>Show photos as circles</translation>
    </message>
    <message>
        <source>settings-company-list</source>
        <translation>Show the company beside the name</translation>
    </message>
    <message>
        <source>settings-sort-by</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>settings-firstname</source>
        <translation>Given name</translation>
    </message>
    <message>
        <source>settings-lastname</source>
        <translation>Family name</translation>
    </message>
    <message>
        <source>settings-row-source</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>settings-input</source>
        <translation>Address books in the list</translation>
    </message>
    <message>
        <source>settings-output</source>
        <translation>Address book for new contacts</translation>
    </message>
    <message>
        <source>settings-addressbook</source>
        <translation>Address books</translation>
    </message>
    <message>
        <source>advanced-test</source>
        <translation>Address for test e-mails</translation>
    </message>
    <message>
        <source>display</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>settings-section-image</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>settings-image-photo</source>
        <translation>Show photos in the list</translation>
    </message>
    <message>
        <source>settings-more-settings</source>
        <translation>More Settings…</translation>
    </message>
</context>
</TS>
