<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>DockStrip</name>
    <message>
        <source>Nimbet preview</source>
        <translation>Nimbet 预览</translation>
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
        <translation>启用插件</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Follow the system</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>StripHandle</name>
    <message>
        <source>Preview menu</source>
        <translation>预览菜单</translation>
    </message>
    <message>
        <source>Moves the strip, switches the plug-in off or on, chooses the theme, opens the plug-in&apos;s own menu, quits</source>
        <translation>移动停靠条，关闭或启用插件，选择主题，打开插件自己的菜单，退出</translation>
    </message>
</context>
</TS>
