<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>refresh-failed</source>
        <translation>Contacts not updated</translation>
    </message>
    <message>
        <source>refresh-failed-message</source>
        <translation>Vendaro could not save the changes of your address books in its database (%1). It tries again shortly.</translation>
    </message>
    <message>
        <source>launch-problem-title</source>
        <translation>Vendaro cannot keep your data</translation>
    </message>
    <message>
        <source>launch-problem-end</source>
        <translation>Until this is put right, changes made in Vendaro are not kept.</translation>
    </message>
    <message>
        <source>data-folder-cannot-create</source>
        <translation>The data folder %1 cannot be created: %2</translation>
    </message>
    <message>
        <source>database-cannot-open</source>
        <translation>The database %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>database-cannot-read</source>
        <translation>The database %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>database-read-only</source>
        <translation>The database %1 is read-only: changes cannot be saved.</translation>
    </message>
    <message>
        <source>database-cannot-write</source>
        <translation>The database %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>settings-cannot-save</source>
        <translation>The settings cannot be saved to %1.</translation>
    </message>
    <message>
        <source>installation-retry</source>
        <translation>Try Again</translation>
    </message>
    <message>
        <source>damaged-files-title</source>
        <translation>Damaged files replaced</translation>
    </message>
    <message>
        <source>database-damaged</source>
        <translation>The database %1 was damaged. It was kept as %2, and a new one is built from your address books. Vendaro&apos;s own groups, mailings and export settings are in the kept file only.</translation>
    </message>
    <message>
        <source>settings-damaged</source>
        <translation>The settings file %1 was damaged. It was kept as %2, and Vendaro starts with its default settings.</translation>
    </message>
</context>
</TS>
