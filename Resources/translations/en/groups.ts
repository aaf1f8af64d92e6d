<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>groups-more-failures</source>
        <translation>%1 more changes failed as well.</translation>
    </message>
</context>
</TS>
