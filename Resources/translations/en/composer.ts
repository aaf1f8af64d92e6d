<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
    <message>
        <source>compose-save-failed</source>
        <translation>The message could not be saved: %1</translation>
    </message>
    <message>
        <source>compose-attachments</source>
        <translation>Attachments</translation>
    </message>
    <message>
        <source>compose-photos</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>compose-size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Always</translation>
    </message>
    <message>
        <source>toolbar-add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>add photo</source>
        <translation>Add photo</translation>
    </message>
    <message>
        <source>mailing-delete-photo</source>
        <translation>Delete photo?</translation>
    </message>
    <message>
        <source>Add image failed, error: %@</source>
        <translation>Adding the image failed: %1</translation>
    </message>
    <message>
        <source>Delete image failed, error: %@</source>
        <translation>Deleting the image failed: %1</translation>
    </message>
    <message>
        <source>compose-import-failed</source>
        <translation>Some files could not be imported:
%1</translation>
    </message>
    <message>
        <source>compose-import-running</source>
        <translation>An import is still running. Please wait until it has finished.</translation>
    </message>
    <message>
        <source>mailing-import-running</source>
        <translation>Attachments or photos are still being imported. Please send when the import has finished.</translation>
    </message>
    <message>
        <source>compose-store-failed</source>
        <translation>The change could not be stored: %1</translation>
    </message>
    <message>
        <source>compose-editor-unavailable</source>
        <translation>The HTML editor is unavailable: the message is edited here as HTML source.</translation>
    </message>
</context>
</TS>
