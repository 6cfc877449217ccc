<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>System</name>
    <message>
        <source>Open in Finder</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>Open Category Folder in Finder</source>
        <translation>Open Category Folder in File Manager</translation>
    </message>
    <message>
        <source>Open Source File in Finder</source>
        <translation>Show Source File in File Manager</translation>
    </message>
</context>
<context>
    <name>DialogObjectSettings</name>
    <message>
        <source>Heigth:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Quadardic</source>
        <translation>Quadratic</translation>
    </message>
</context>
<context>
    <name>DlgSkinSearch</name>
    <message>
        <source>Skin Warings</source>
        <translation>Skin Warnings</translation>
    </message>
</context>
<context>
    <name>ZvQtCameraPropertyExposureMode</name>
    <message>
        <source>Spots</source>
        <translation>Sports</translation>
    </message>
</context>
</TS>
