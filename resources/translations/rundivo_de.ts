<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CurrentLanguage</name>
    <message>
        <source>English</source>
        <comment>Name of the language in it's language</comment>
        <translation>Deutsch</translation>
    </message>
</context>
<context>
    <name>System</name>
    <message>
        <source>Open in Finder</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
</context>
<context>
    <name>ZvCopyMessageBox</name>
    <message>
        <source>Do not show this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>ZvMessageBox</name>
    <message>
        <source>Do not warn again</source>
        <translation>Nicht mehr warnen</translation>
    </message>
</context>
</TS>
