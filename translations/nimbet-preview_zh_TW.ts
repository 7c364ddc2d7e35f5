<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>DockStrip</name>
    <message>
        <source>Nimbet preview</source>
        <translation>Nimbet 預覽</translation>
    </message>
</context>
<context>
    <name>PreviewHost</name>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Plug-in enabled</source>
        <translation>啟用外掛</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主題</translation>
    </message>
    <message>
        <source>Follow the system</source>
        <translation>跟隨系統</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>淺色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
</context>
<context>
    <name>StripHandle</name>
    <message>
        <source>Preview menu</source>
        <translation>預覽選單</translation>
    </message>
    <message>
        <source>Moves the strip, switches the plug-in off or on, chooses the theme, opens the plug-in&apos;s own menu, quits</source>
        <translation>移動停靠列，關閉或啟用外掛，選擇主題，開啟外掛自己的選單，結束</translation>
    </message>
</context>
</TS>
