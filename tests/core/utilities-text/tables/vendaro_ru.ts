<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>Global</name>
    <message>
        <source>cnt-contact</source>
        <translation>контакт</translation>
    </message>
    <message>
        <source>cnt-contacts2</source>
        <translation>контакта</translation>
    </message>
    <message>
        <source>cnt-contacts</source>
        <translation>контактов</translation>
    </message>
    <message>
        <source>cnt-recipient</source>
        <translation>получатель</translation>
    </message>
    <message>
        <source>cnt-recipients2</source>
        <translation>получателя</translation>
    </message>
    <message>
        <source>cnt-recipients</source>
        <translation>получателей</translation>
    </message>
    <message>
        <source>cnt-birthday</source>
        <translation>день рождения</translation>
    </message>
    <message>
        <source>cnt-birthdays2</source>
        <translation>дня рождения</translation>
    </message>
    <message>
        <source>cnt-birthdays</source>
        <translation>дней рождения</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>lang</source>
        <translation>ru</translation>
    </message>
    <message>
        <source>entry</source>
        <translation>запись</translation>
    </message>
    <message>
        <source>entries2</source>
        <translation>записи</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>записей</translation>
    </message>
</context>
</TS>
