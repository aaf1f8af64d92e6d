<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Global</name>
    <message>
        <source>functions</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>more-title-info</source>
        <translation>About Vendaro</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>toolbar-add-short</source>
        <translation>New</translation>
    </message>
    <message>
        <source>toolbar-groups-short</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>toolbar-groups</source>
        <translation>Choose the groups to show</translation>
    </message>
    <message>
        <source>export-title-short</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>toolbar-assign-short</source>
        <translation>Assign</translation>
    </message>
    <message>
        <source>toolbar-assign</source>
        <translation>Assign contacts to a group</translation>
    </message>
    <message>
        <source>toolbar-mailing-short</source>
        <translation>Mailing</translation>
    </message>
    <message>
        <source>toolbar-mailing</source>
        <translation>Send a mailing to groups</translation>
    </message>
    <message>
        <source>toolbar-filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>menuFunctions</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>Search Menu</source>
        <translation>Search Menu</translation>
    </message>
    <message>
        <source>toolbar-exact</source>
        <translation>Exact search</translation>
    </message>
    <message>
        <source>toolbar-name</source>
        <translation>Names</translation>
    </message>
    <message>
        <source>toolbar-phone-mail</source>
        <translation>Phone numbers and e-mail addresses</translation>
    </message>
    <message>
        <source>toolbar-depart</source>
        <translation>Departments and companies</translation>
    </message>
    <message>
        <source>toolbar-postal</source>
        <translation>Postal addresses</translation>
    </message>
    <message>
        <source>toolbar-notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>out-of-date</source>
        <translation>This copy of Vendaro (version %@) was installed a long time ago. A newer version may be available.</translation>
    </message>
    <message>
        <source>edit</source>
        <translation>edit</translation>
    </message>
</context>
</TS>
