<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Nimbet（托盘插件）</source>
        <translation>Nimbet (dock plug-in)</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>About Nimbet</translation>
    </message>
    <message>
        <source>版本号：20220902</source>
        <translation>Version 20220902</translation>
    </message>
    <message>
        <source>gitee主页</source>
        <translation>On Gitee</translation>
    </message>
    <message>
        <source>github主页</source>
        <translation>On GitHub</translation>
    </message>
    <message>
        <source>作者：%1</source>
        <translation>Author: %1</translation>
    </message>
    <message>
        <source>个人博客</source>
        <translation>Blog</translation>
    </message>
</context>
<context>
    <name>NimbetPlugin</name>
    <message>
        <source>监视器</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>打开系统监视器</source>
        <translation>Open System Monitor</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>pluginSettingDialog</name>
    <message>
        <source>颜色对话框</source>
        <translation>Choose a Color</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>系统监控插件设置</source>
        <translation>System Monitor Plug-in Settings</translation>
    </message>
    <message>
        <source>px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>控件间隔：</source>
        <translation>Spacing:</translation>
    </message>
    <message>
        <source>显示CPU、内存</source>
        <translation>CPU, memory</translation>
    </message>
    <message>
        <source>显示网速</source>
        <translation>Network speed</translation>
    </message>
    <message>
        <source>显示CPU、内存和网速</source>
        <translation>CPU, memory, network</translation>
    </message>
    <message>
        <source>显示内容设置：</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>CPU自定义文字：</source>
        <translation>CPU label:</translation>
    </message>
    <message>
        <source>CPU：</source>
        <translation>CPU:</translation>
    </message>
    <message>
        <source>MEM：</source>
        <translation>MEM:</translation>
    </message>
    <message>
        <source>内存自定义文字：</source>
        <translation>Memory label:</translation>
    </message>
    <message>
        <source>▾</source>
        <translation>▾</translation>
    </message>
    <message>
        <source>上传网速自定义文字：</source>
        <translation>Upload label:</translation>
    </message>
    <message>
        <source>下载网速自定义文字：</source>
        <translation>Download label:</translation>
    </message>
    <message>
        <source>▴</source>
        <translation>▴</translation>
    </message>
    <message>
        <source>字体颜色：</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>White</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>字体大小：</source>
        <translation>Font size:</translation>
    </message>
    <message>
        <source>文字模式设置</source>
        <translation>Text mode</translation>
    </message>
    <message>
        <source>CPU显示设置</source>
        <translation>CPU chart</translation>
    </message>
    <message>
        <source>工作颜色</source>
        <translation>Load color</translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>%</source>
        <translation> px</translation>
    </message>
    <message>
        <source>边框圆角</source>
        <translation>Corners</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>显示宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>显示高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>CPU图表</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存显示设置</source>
        <translation>Memory chart</translation>
    </message>
    <message>
        <source>使用颜色</source>
        <translation>Used color</translation>
    </message>
    <message>
        <source>内存图表</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>网络显示设置</source>
        <translation>Network chart</translation>
    </message>
    <message>
        <source>上传封顶流量值</source>
        <translation>Max. up:</translation>
    </message>
    <message>
        <source>KB</source>
        <translation> KB/s</translation>
    </message>
    <message>
        <source>上传颜色</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>下载封顶流量值</source>
        <translation>Max. down:</translation>
    </message>
    <message>
        <source>下载颜色</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>网络图表</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>显示图表</source>
        <translation>Charts shown</translation>
    </message>
    <message>
        <source>网络</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>图表模式设置</source>
        <translation>Chart mode</translation>
    </message>
    <message>
        <source>使用图表模式 </source>
        <translation>Chart mode</translation>
    </message>
    <message>
        <source>更新间隔：</source>
        <translation>Interval:</translation>
    </message>
    <message>
        <source>ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>气泡电池信息：</source>
        <translation>Battery info:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>px</source>
        <comment>font size in points</comment>
        <translation> pt</translation>
    </message>
    <message>
        <source>刻度方式</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>固定封顶值</source>
        <translation>Fixed max.</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>网络接口：</source>
        <translation>Interfaces:</translation>
    </message>
    <message>
        <source>全部（除lo）</source>
        <translation>All but lo</translation>
    </message>
    <message>
        <source>仅物理接口</source>
        <translation>Physical only</translation>
    </message>
    <message>
        <source>指定接口</source>
        <translation>One named</translation>
    </message>
    <message>
        <source>接口名称：</source>
        <translation>Name:</translation>
    </message>
</context>
</TS>
