<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="eo">
<context>
    <name>Global</name>
    <message>
        <source>both-tables</source>
        <translation>from Global</translation>
    </message>
    <message>
        <source>global-only</source>
        <translation>Global only</translation>
    </message>
    <message>
        <source>menu-hide</source>
        <translation>Hide XY</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>cnt-birthday</source>
        <translation>naskiĝtago</translation>
    </message>
    <message>
        <source>both-tables</source>
        <translation>from default</translation>
    </message>
    <message>
        <source>default-only</source>
        <translation>default only</translation>
    </message>
    <message>
        <source>ask-help</source>
        <translation>Help me</translation>
    </message>
    <message>
        <source>app</source>
        <translation>application</translation>
    </message>
    <message>
        <source>menu-about</source>
        <translation>About XY</translation>
    </message>
    <message>
        <source>menu-twice</source>
        <translation>XY and XY</translation>
    </message>
    <message>
        <source>more-feedback</source>
        <translation>Feedback &amp; Ideas</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
</context>
</TS>
