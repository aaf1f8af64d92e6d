<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>Localizable</name>
    <message>
        <source>lang</source>
        <translation>ar</translation>
    </message>
    <message>
        <source>entry</source>
        <translation>سجل</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>سجلات</translation>
    </message>
</context>
</TS>
