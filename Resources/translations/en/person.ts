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
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
</TS>
