<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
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
